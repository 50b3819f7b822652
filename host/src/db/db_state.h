// The one shared database state and the only way to its connection.
//
// Built once by the setup step, held for the life of the process and handed to
// every database command. `lock_db` gives exclusive use of the connection; it
// is not re-entrant: taking it twice from one thread is an internal fault and
// aborts rather than deadlocks.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velmora {

// What db/document_links.h last read of a documents table.
struct DocumentLinks {
  std::string table;
  int64_t data_version = 0;  // the file's, when it was read
  bool every_patient = false;
};

// The medication catalogue's searched keys (medications/catalogue_search.h).
struct CatalogueKeys;

struct DbState {
  sqlite3* conn = nullptr;  // opened without SQLite's own mutex; closed only at the end
  std::filesystem::path db_path;
  std::filesystem::path backup_dir;

  std::mutex mutex;
  std::thread::id holder;  // the thread inside lock_db, if any

  std::vector<DocumentLinks> document_links;     // under the lock
  std::shared_ptr<const CatalogueKeys> catalogue;  // under the lock; null until read
};

// Exclusive use of the connection until destroyed.
class DbLock {
 public:
  explicit DbLock(DbState& state);
  ~DbLock();
  DbLock(const DbLock&) = delete;
  DbLock& operator=(const DbLock&) = delete;

  sqlite3* conn() const { return state_.conn; }
  DbState& state() const { return state_; }

 private:
  DbState& state_;
};

// Waits, without a time-out, until the connection is free.
[[nodiscard]] inline DbLock lock_db(DbState& state) { return DbLock(state); }

}  // namespace velmora
