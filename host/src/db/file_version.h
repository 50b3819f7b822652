// What tells whether the file may have changed since a reading of it.
//
// Two counts together: the one SQLite keeps of the commits of other
// connections (other programs that have the file open), and the rows this
// connection has changed. A reading kept with its version still stands while
// the version is the same; any write, here or elsewhere, changes it.
#pragma once

#include <cstdint>

#include "db/db_state.h"
#include "lib/command_error.h"

namespace velmora {

struct FileVersion {
  int64_t others = 0;  // PRAGMA data_version
  int64_t own = 0;     // sqlite3_total_changes64
  bool operator==(const FileVersion&) const = default;
};

// Read inside the caller's transaction, the version is that of the snapshot
// the transaction reads.
Result<int64_t> data_version(const DbLock& lock);
Result<FileVersion> file_version(const DbLock& lock);

}  // namespace velmora
