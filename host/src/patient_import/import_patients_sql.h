// The import itself: every patient of a legacy dump written in one transaction,
// after a backup copy of the database.
#pragma once

#include <string>

#include "db/db_state.h"
#include "lib/command_error.h"
#include "patient_import/import_answers.h"

namespace velmora {

// Reads `sql` (a whole legacy dump), makes a backup named "velmora-import-...",
// then merges every matched stored patient with its row (patient_sync.h) and
// inserts every other one, recording each one's base, all or nothing. A
// refused dump or a failed index reading makes no backup; a failed write
// rolls every write back and leaves the backup.
Result<ImportResult> import_patients_sql(DbState& db, std::string sql);

}  // namespace velmora
