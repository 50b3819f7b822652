// The commands of the settings page's data card: a backup on request and
// where the data lives with how much of it there is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "db/db_state.h"
#include "lib/command_error.h"
#include "lib/json.h"

namespace velmora {

struct DataInfo {
  std::string db_path;
  uint64_t db_size = 0;  // the database file and its write-ahead log
  std::string backup_dir;
  // What stops a backup there (a link to an unplugged disk), when anything.
  std::optional<std::string> backup_dir_problem;
  int64_t medication_count = 0;
  int64_t patient_count = 0;
  int64_t prescription_count = 0;
  int64_t certificate_count = 0;
};

void to_json(Json& j, const DataInfo& info);

// A new copy of the database in the backups folder; answers its path.
Result<std::string> backup_database(DbState& db);

// The paths, what is wrong with the backups folder, the size on disk and the
// four record counts.
Result<DataInfo> get_data_info(DbState& db);

}  // namespace velmora
