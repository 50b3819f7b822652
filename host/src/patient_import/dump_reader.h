// Reads the patients out of a plain-text dump of the legacy database.
//
// Only the INSERT statements into the legacy patient table `e2_pat` that name
// their columns are read, in the forms pg_dump writes them (OVERRIDING ...
// VALUE, ON CONFLICT DO NOTHING, plain literals read as escape strings after
// SET standard_conforming_strings = off); every other statement is passed
// over whole (its string literals, quoted names, dollar-quoted bodies and
// comments, COPY rows and psql command lines included), so words inside it
// are never taken for a statement, and nothing of the text is ever executed.
// The reading is one forward pass over the text and keeps only the values of
// the current tuple besides the patients read so far. The first structural
// fault stops it with one French message, shown to the user as it stands; no
// partial list is ever given. A file that is not UTF-8, a pg_dump archive, a
// dump of pg_dump or pg_dumpall cut short, a pg_dumpall file that holds the
// patients of more than one database, or one whose patients stand in a form
// not read is refused with a message that says what it is and how to dump
// again.
#pragma once

#include <string_view>

#include "lib/command_error.h"
#include "patient_import/legacy_patient.h"

namespace velmora {

// The patients of `dump`, in dump order and never none, or the message of the
// first fault. The result's texts point into `dump`, which must outlive it.
Result<PatientDump> parse_patient_dump(std::string_view dump);

}  // namespace velmora
