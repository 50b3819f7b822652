// The import's preview: what importing a dump would do, without writing.
#pragma once

#include <string>

#include "db/db_state.h"
#include "lib/command_error.h"
#include "patient_import/import_answers.h"

namespace velmora {

// Reads `sql` (a whole legacy dump) and counts the patients that would be
// inserted and those that would update a stored patient, with what the
// synchronisation would keep, join and list (patient_sync.h), as the import
// would count them. Writes nothing; fails with the reader's message (or, for
// two people under one legacy id, its own) or the database's error text.
Result<ImportPreview> preview_patients_sql(DbState& db, std::string sql);

}  // namespace velmora
