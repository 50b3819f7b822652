// The once-only rewrite of the searched texts already stored into NFC, for
// files written before every write stored them so (see searched_text).
//
// Touches only the values whose bytes change: a text already in NFC (and any
// NULL, number or malformed text) stays exactly as it is.
#pragma once

#include <sqlite3.h>

#include "lib/command_error.h"

namespace velmora {

// Patients' names, phone and file number; medications' code, name and DCI;
// certificates' reason. Runs inside the caller's transaction, if any; fails
// with the database's text.
Result<void> compose_stored_texts(sqlite3* conn);

}  // namespace velmora
