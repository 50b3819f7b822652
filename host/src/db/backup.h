// Consistent copies of the whole database, written beside it.
//
// A copy is a compacted SQLite file named after the local time,
// "<prefix>-YYYYMMDD-HHMMSS.db", with "-1", "-2" ... before ".db" when that
// name is taken. Copies are never read back, rotated or deleted by the
// program; a copy that fails leaves no file behind.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "lib/command_error.h"

namespace velmora {

inline constexpr const char* kBackupPrefix = "velmora";

// Copies the database of `conn` (held with lock_db, outside any transaction)
// into a new file of `backup_dir`, created when missing, and gives the file's
// path. Fails with the system's text when the folder can't be made, or with
// "Sauvegarde impossible : " and the database's text.
Result<std::string> create_backup(sqlite3* conn, const std::filesystem::path& backup_dir,
                                  std::string_view prefix);

}  // namespace velmora
