// Whether every document of a table has its patient, as the file stands.
//
// This connection enforces the links, so a document loses its patient only
// when another program writes the file with them unchecked (the sqlite3
// shell does by default). The answer is read once (one pass over the
// documents' patient ids), then again only after another connection has
// written the file; until then the lists may count and walk the documents
// without joining their patients.
#pragma once

#include <string_view>

#include "db/db_state.h"
#include "lib/command_error.h"

namespace velmora {

Result<bool> every_document_has_its_patient(const DbLock& lock, std::string_view table);

}  // namespace velmora
