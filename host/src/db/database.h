// The program's start with its database: the data folder, the file
// tressolane.db and its companions, the schema, the migrations and the seeded
// catalogue, handed back as the one `DbState`.
//
// Nothing else opens the database. Each failure is one line of text that names
// the step; nothing already created is removed. A start that fails closes the
// connection without folding the write-ahead log into the file, so a log
// found beside the file (one that may belong to another copy of it) is left
// as it was; a file written by a newer program is refused before anything
// touches it. A clean close at the end of the process folds the log back, so
// the file alone holds every saved row.
//
// Every commit reaches the disk before it is acknowledged. The database is
// never created through a symbolic link, and a start that could open it only
// for reading fails rather than run a session that can save nothing. A
// `backups` that is a link is left as it is, whatever it leads to: the
// backups themselves report a folder that is not there (backup.h).
#pragma once

#include <expected>
#include <filesystem>
#include <memory>
#include <string>

#include "db/db_state.h"
#include "lib/app_handle.h"
#include "lib/command_error.h"

namespace velmora {

inline constexpr const char* kDatabaseFileName = "tressolane.db";
inline constexpr const char* kBackupFolderName = "backups";

// Creates `folder` and its missing parents, each private to the user (0700);
// an existing folder is fine. Fails with the system's error text alone.
Result<void> create_private_folders(const std::filesystem::path& folder);

inline constexpr const char* kNewerDatabaseText =
    "Cette base de données a été créée par une version plus récente de Velmora : installez "
    "cette version, ou une plus récente, pour l'ouvrir.";

// Why the database could not be opened.
struct OpenFailure {
  std::string message;  // one line, naming the step
  // True when the failed start committed nothing to the database (its file
  // and its log are as they were); false once any step has written.
  bool data_untouched = true;
};

using OpenResult = std::expected<std::unique_ptr<DbState>, OpenFailure>;

// Opens (creating when needed) the database in `data_dir`, exactly as the
// program does at start: folders, open flags, busy timeout, the file's
// version, write-ahead log, schema, migrations, seed.
OpenResult open_database(const std::filesystem::path& data_dir);

// The setup step: `app.data_dir`, or the resolved per-user data folder when
// the handle has none, opened by `open_database`.
OpenResult init_database(const AppHandle& app);

// Closes the connection for good, once nothing else can use it: the log is
// folded into the file, and the -wal and -shm files go when no other program
// has the file open. `db.conn` is null afterwards. Fails with the
// database's text (the connection then stays open).
Result<void> close_database(DbState& db);

}  // namespace velmora
