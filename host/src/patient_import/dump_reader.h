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
// partial list is ever given. A file in Windows-1252, Latin-1 or Latin-9, as
// its SET client_encoding declares, is converted to UTF-8 and read; a SQL_ASCII
// one whose bytes are not UTF-8 is read as Windows-1252, and the result says
// so. A text in another encoding (or declaring one of those while already
// UTF-8 beyond ASCII, a text decoded once), a pg_dump archive or a compressed
// file, a dump of pg_dump or pg_dumpall cut short, a pg_dumpall file that
// holds the patients of more than one database, or one whose patients stand
// in a form not read is refused with a message that says what it is and what
// to do. The patients' table is public.e2_pat, its name bare or quoted in any
// case ("E2_PAT").
#pragma once

#include <string_view>

#include "lib/command_error.h"
#include "patient_import/legacy_patient.h"

namespace velmora {

// The patients of `dump`, in dump order and never none, or the message of the
// first fault. The result's texts point into `dump`, which must outlive it, or
// into the result's own UTF-8 copy of a file in another encoding.
Result<PatientDump> parse_patient_dump(std::string_view dump);

}  // namespace velmora
