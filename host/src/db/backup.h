// Consistent copies of the whole database, written beside it.
//
// A copy is a compacted SQLite file named after the local time,
// "<prefix>-YYYYMMDD-HHMMSS.db", with "-1", "-2" ... before ".db" when that
// name is taken. The copy is written under a temporary name of its own
// (".unfinished-copy-XXXXXX", which no backup name can be) and takes its
// backup name by a rename only once it is complete and flushed to disk, so a
// file with a backup's name is always a whole database, even after a crash or
// a kill. Copies are never read back, rotated or deleted by the program; a
// copy that fails leaves no file behind, and the start removes what a killed
// copy left.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "lib/command_error.h"

namespace velmora {

inline constexpr const char* kBackupPrefix = "velmora";

// What is wrong with `backup_dir` when it is a symbolic link that leads to no
// folder (a backup disk unplugged, a file): a sentence naming the folder and
// where it leads. std::nullopt for anything else: a missing folder is made by
// the next backup, and a plain file in its place is reported by it.
std::optional<std::string> backup_folder_problem(const std::filesystem::path& backup_dir);

// Copies the database of `conn` (held with lock_db, outside any transaction)
// into a new file of `backup_dir`, created when missing, and gives the file's
// path. Fails with backup_folder_problem's sentence, with the system's text
// when the folder can't be made, or with "Sauvegarde impossible : " and why:
// the backup file that could not be written and the system's reason, or the
// database's text.
Result<std::string> create_backup(sqlite3* conn, const std::filesystem::path& backup_dir,
                                  std::string_view prefix);

// Deletes what interrupted copies left in `backup_dir` (their temporary files
// and SQLite's companions of them); backups themselves are never touched.
// Runs at start, once this copy holds the data folder (so no other copy can
// have one under way), before any copy of its own; what can't be deleted
// stays, as it harms nothing.
void remove_unfinished_backups(const std::filesystem::path& backup_dir);

}  // namespace velmora
