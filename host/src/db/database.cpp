#include "db/database.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>

#include "db/failure_text.h"
#include "db/schema.h"
#include "db/seed.h"
#include "db/statement.h"
#include "lib/files.h"

namespace velmora {
namespace {

constexpr const char* kConnectionPragmas = "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;";
constexpr int kBusyTimeoutMs = 5000;

struct CloseConnection {
  void operator()(sqlite3* conn) const { sqlite3_close_v2(conn); }
};
using OwnedConnection = std::unique_ptr<sqlite3, CloseConnection>;

Result<void> make_folder(const std::filesystem::path& folder) {
  if (::mkdir(folder.c_str(), 0700) == 0) return {};
  const int error = errno;
  struct stat st{};
  if (error == EEXIST && ::stat(folder.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return {};
    // A plain file in the folder's place: "File exists" would not say so.
    return fail(system_text(ENOTDIR));
  }
  return fail(system_text(error));
}

std::string with_lead_in(const char* lead_in, const CommandError& error) {
  return std::string(lead_in) + error.message;
}

}  // namespace

Result<void> create_private_folders(const std::filesystem::path& folder) {
  std::filesystem::path prefix;
  for (const auto& part : folder.lexically_normal()) {
    if (part.empty()) continue;  // a trailing separator
    prefix /= part;
    if (prefix == prefix.root_path()) continue;
    if (auto r = make_folder(prefix); !r) return r;
  }
  return {};
}

Result<std::unique_ptr<DbState>> open_database(const std::filesystem::path& data_dir) {
  if (auto r = create_private_folders(data_dir); !r) return std::unexpected(r.error());
  std::filesystem::path backup_dir = data_dir / kBackupFolderName;
  if (auto r = create_private_folders(backup_dir); !r) return std::unexpected(r.error());
  std::filesystem::path db_path = data_dir / kDatabaseFileName;

  // The program's own lock serialises all use, so SQLite's mutex is off.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI |
                    SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(db_path.c_str(), &raw, flags, nullptr);
  OwnedConnection conn(raw);
  if (rc != SQLITE_OK) {
    std::string text = raw ? db_error(raw) : database_failure_text(rc, sqlite3_errstr(rc));
    return fail("Ouverture de la base impossible : " + text);
  }
  if (sqlite3_busy_timeout(conn.get(), kBusyTimeoutMs) != SQLITE_OK) {
    return fail("Ouverture de la base impossible : " + db_error(conn.get()));
  }
  if (auto r = exec_batch(conn.get(), kConnectionPragmas); !r) return std::unexpected(r.error());
  if (auto r = exec_batch(conn.get(), kSchemaBatch); !r) {
    return fail(with_lead_in("Création de la base impossible : ", r.error()));
  }
  if (auto r = run_migrations(conn.get()); !r) {
    return fail(with_lead_in("Migration de la base impossible : ", r.error()));
  }
  if (auto r = seed_medications(conn.get()); !r) {
    return fail(with_lead_in("Initialisation des médicaments impossible : ", r.error()));
  }

  auto state = std::make_unique<DbState>();
  state->conn = conn.release();
  state->db_path = std::move(db_path);
  state->backup_dir = std::move(backup_dir);
  return state;
}

Result<std::unique_ptr<DbState>> init_database(const AppHandle& app) {
  if (!app.data_dir.empty()) return open_database(app.data_dir);
  auto data_dir = resolve_data_dir();
  if (!data_dir) return fail("Dossier de données introuvable : " + data_dir.error());
  return open_database(*data_dir);
}

}  // namespace velmora
