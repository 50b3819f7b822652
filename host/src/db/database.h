// The program's start with its database: the data folder, the file
// tressolane.db and its companions, the schema, the migrations and the seeded
// catalogue, handed back as the one `DbState`.
//
// Nothing else opens the database. Each failure is one line of text that names
// the step; nothing already created is removed.
#pragma once

#include <filesystem>
#include <memory>

#include "db/db_state.h"
#include "lib/app_handle.h"
#include "lib/command_error.h"

namespace velmora {

inline constexpr const char* kDatabaseFileName = "tressolane.db";
inline constexpr const char* kBackupFolderName = "backups";

// Creates `folder` and its missing parents, each private to the user (0700);
// an existing folder is fine. Fails with the system's error text alone.
Result<void> create_private_folders(const std::filesystem::path& folder);

// Opens (creating when needed) the database in `data_dir`, exactly as the
// program does at start: folders, open flags, busy timeout, write-ahead log,
// schema, migrations, seed.
Result<std::unique_ptr<DbState>> open_database(const std::filesystem::path& data_dir);

// The setup step: `app.data_dir`, or the resolved per-user data folder when
// the handle has none, opened by `open_database`.
Result<std::unique_ptr<DbState>> init_database(const AppHandle& app);

}  // namespace velmora
