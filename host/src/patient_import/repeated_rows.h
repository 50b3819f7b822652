// Rows of a dump that share the legacy program's id.
//
// A legacy table without a key can hold one row twice (a copy made by hand,
// a restore run twice), which stands for one patient; it can also hold two
// people under one id, which no import can tell apart: the file is refused
// rather than merging them, so that the old program is mended first.
#pragma once

#include "lib/command_error.h"
#include "patient_import/legacy_patient.h"

namespace velmora {

// Drops every row that repeats an earlier one with the same legacy id value
// for value, keeping the first in its place; fails, naming the id and the
// two people, when two rows with one legacy id differ.
Result<void> drop_repeated_rows(LegacyPatients& patients);

}  // namespace velmora
