// The import itself: every patient of a legacy dump written in one transaction,
// after a backup copy of the database.
#pragma once

#include <string>

#include "db/db_state.h"
#include "lib/command_error.h"
#include "patient_import/import_records.h"

namespace velmora {

// Reads `sql` (a whole legacy dump), makes a backup named "velmora-import-...",
// then updates every matched stored patient and inserts every other one, all
// or nothing. A refused dump or a failed index reading makes no backup; a
// failed write rolls every write back and leaves the backup.
Result<ImportResult> import_patients_sql(DbState& db, std::string sql);

}  // namespace velmora
