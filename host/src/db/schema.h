// The layout of the database file and the steps that bring an older file up
// to it.
//
// Both are safe to run at every start: every statement creates only what is
// missing, and the migrations recognise an up-to-date file by what it holds
// (there is no version number).
#pragma once

#include <sqlite3.h>

#include "lib/command_error.h"

namespace velmora {

// Foreign keys on, then the six tables, each followed by its indexes.
extern const char* const kSchemaBatch;

// Adds the patients' legacy_id and clinical_record columns when missing, moves
// "Ancien dossier :" file numbers out of the notes, then creates the patients'
// indexes. Fails with the database's text of the first statement that failed;
// what was done before stays done. A file in which several patients share a
// legacy id gets its other indexes, keeps every row as it is, and fails with
// a French message naming the shared ids.
Result<void> run_migrations(sqlite3* conn);

}  // namespace velmora
