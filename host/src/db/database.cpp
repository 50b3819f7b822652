#include "db/database.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "db/failure_text.h"
#include "db/schema.h"
#include "db/search_keys.h"
#include "db/seed.h"
#include "db/statement.h"
#include "lib/files.h"

namespace velmora {
namespace {

// FULL: each commit is synced to the disk before it is acknowledged, so a
// save the doctor saw succeed survives a power cut (NORMAL in WAL mode may
// lose the last ones). The cost is one sync per saving action.
// The page cache holds up to 16 MiB, filled only as pages are read: after ten
// years the indexes that the lists count and walk (900 pages for the
// prescriptions' numbers alone) outgrow SQLite's 2 MiB, and every count then
// reads them again from the system (3 ms, against 0.05 ms from the cache).
constexpr const char* kConnectionPragmas =
    "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL; PRAGMA cache_size = -16384;";
constexpr int kBusyTimeoutMs = 5000;
constexpr const char* kFoldLog = "PRAGMA wal_checkpoint(TRUNCATE);";

// Closes a connection that a failed start leaves behind without a checkpoint:
// folding the log into the file would write a file the start refused, and a
// log that lay beside a file copied back by hand may not even be its own.
struct CloseWithoutCheckpoint {
  void operator()(sqlite3* conn) const {
    sqlite3_db_config(conn, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(conn);
  }
};
using OwnedConnection = std::unique_ptr<sqlite3, CloseWithoutCheckpoint>;

// Counts the transactions that write, so that a failed start can tell
// whether it changed anything.
int count_commit(void* commits) {
  ++*static_cast<int*>(commits);
  return 0;  // let it commit
}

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

std::unexpected<OpenFailure> failure(std::string text, int commits = 0) {
  return std::unexpected(OpenFailure{std::move(text), commits == 0});
}

std::unexpected<OpenFailure> failure(const char* lead_in, const CommandError& error, int commits) {
  return failure(std::string(lead_in) + error.message, commits);
}

constexpr const char* kOpenLeadIn = "Ouverture de la base impossible : ";

std::string missing_linked_file_text(const std::filesystem::path& db_path) {
  return "Le fichier de la base de données " + db_path.string() +
         " est introuvable : le disque qui le contient est-il branché ?";
}

std::string read_only_text(const std::filesystem::path& db_path) {
  return "Le fichier de la base de données " + db_path.string() +
         " ne s'ouvre qu'en lecture seule : rien de ce que vous saisiriez ne serait enregistré. "
         "Vérifiez que ce fichier vous appartient et que le disque qui le contient accepte "
         "l'écriture.";
}

bool is_link(const std::filesystem::path& p) {
  struct stat st{};
  return ::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool leads_nowhere(const std::filesystem::path& p) {
  struct stat st{};
  return ::stat(p.c_str(), &st) != 0 && errno == ENOENT;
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

namespace {

// Opens `db_path` for writing. A file reached through a symbolic link is
// never created: a link whose file is missing is a disk not plugged in, and a
// new empty database there would hide the doctor's records. SQLite falls back
// to reading only when the file can't be opened for writing; that is retried
// once (a passing refusal), then refused, rather than starting a session in
// which every save would fail.
std::expected<OwnedConnection, OpenFailure> open_writable(const std::filesystem::path& db_path) {
  // The program's own lock serialises all use, so SQLite's mutex is off.
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX |
              SQLITE_OPEN_EXRESCODE;
  const bool linked = is_link(db_path);
  if (linked) flags &= ~SQLITE_OPEN_CREATE;
  for (int attempt = 0;; ++attempt) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(db_path.c_str(), &raw, flags, nullptr);
    OwnedConnection conn(raw);
    if (rc != SQLITE_OK) {
      if (linked && leads_nowhere(db_path)) return failure(missing_linked_file_text(db_path));
      std::string text = raw ? db_error(raw) : database_failure_text(rc, sqlite3_errstr(rc));
      return failure(kOpenLeadIn + text);
    }
    if (sqlite3_db_readonly(conn.get(), "main") != 1) return std::move(conn);
    if (attempt == 1) return failure(read_only_text(db_path));
  }
}

// The steps from the open on; a failure has closed the connection, without a
// checkpoint, by the time it is returned.
OpenResult open_connection(std::filesystem::path db_path, std::filesystem::path backup_dir) {
  int commits = 0;  // outlives the connection that counts into it
  auto opened = open_writable(db_path);
  if (!opened) return std::unexpected(opened.error());
  OwnedConnection conn = std::move(*opened);
  sqlite3_commit_hook(conn.get(), count_commit, &commits);
  if (sqlite3_busy_timeout(conn.get(), kBusyTimeoutMs) != SQLITE_OK) {
    return failure(kOpenLeadIn + db_error(conn.get()));
  }
  // Before anything may write: a newer program's file is left to it.
  auto version = stored_schema_version(conn.get());
  if (!version) return failure(version.error().message, commits);
  if (*version > kSchemaVersion) return failure(kNewerDatabaseText);
  if (auto r = exec_batch(conn.get(), kConnectionPragmas); !r) {
    return failure(r.error().message, commits);
  }
  // The migrations and every writer fold the searched texts with it.
  if (auto r = register_search_key(conn.get()); !r) return failure(kOpenLeadIn + r.error().message);
  if (auto r = exec_batch(conn.get(), kSchemaBatch); !r) {
    return failure("Création de la base impossible : ", r.error(), commits);
  }
  if (auto r = run_migrations(conn.get()); !r) {
    return failure("Migration de la base impossible : ", r.error(), commits);
  }
  if (auto r = seed_medications(conn.get()); !r) {
    return failure("Initialisation des médicaments impossible : ", r.error(), commits);
  }
  sqlite3_commit_hook(conn.get(), nullptr, nullptr);

  auto state = std::make_unique<DbState>();
  state->conn = conn.release();
  state->db_path = std::move(db_path);
  state->backup_dir = std::move(backup_dir);
  return state;
}

bool is_present(const std::filesystem::path& p) {
  struct stat st{};
  return ::lstat(p.c_str(), &st) == 0;
}

bool is_empty_file(const std::filesystem::path& p) {
  struct stat st{};
  return ::lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0;
}

}  // namespace

OpenResult open_database(const std::filesystem::path& data_dir) {
  if (auto r = create_private_folders(data_dir); !r) return failure(r.error().message);
  std::filesystem::path db_path = data_dir / kDatabaseFileName;
  // Before anything is made: a database on a disk not plugged in.
  if (is_link(db_path) && leads_nowhere(db_path)) return failure(missing_linked_file_text(db_path));
  std::filesystem::path backup_dir = data_dir / kBackupFolderName;
  // A link leads to a folder of the doctor's choosing, often on a disk of its
  // own: unplugged (or pointing at a file), the program still starts, and
  // each backup says what is wrong with it. Nothing is created through it.
  if (!is_link(backup_dir)) {
    if (auto r = create_private_folders(backup_dir); !r) return failure(r.error().message);
  }
  const std::filesystem::path wal = db_path.string() + "-wal";
  const std::filesystem::path shm = db_path.string() + "-shm";
  const bool had_wal = is_present(wal);
  const bool had_shm = is_present(shm);
  auto opened = open_connection(db_path, std::move(backup_dir));
  // Merely reading a file in WAL mode lays down an empty log and its index;
  // a start that failed without writing takes away what it laid down.
  if (!opened && opened.error().data_untouched && !had_wal && is_empty_file(wal)) {
    ::unlink(wal.c_str());
    if (!had_shm) ::unlink(shm.c_str());
  }
  return opened;
}

OpenResult init_database(const AppHandle& app) {
  if (!app.data_dir.empty()) return open_database(app.data_dir);
  auto data_dir = resolve_data_dir();
  if (!data_dir) return failure("Dossier de données introuvable : " + data_dir.error());
  return open_database(*data_dir);
}

Result<void> close_database(DbState& db) {
  DbLock lock = lock_db(db);
  // The whole log into the file, even while another program reads it (the
  // close's own checkpoint is skipped then); a reader that stays may keep
  // the -wal file, emptied.
  if (auto r = exec_batch(db.conn, kFoldLog); !r) return r;
  if (sqlite3_close(db.conn) != SQLITE_OK) return fail(db_error(db.conn));
  db.conn = nullptr;
  return {};
}

}  // namespace velmora
