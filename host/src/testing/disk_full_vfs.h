// The system's default file layer, except that it names ENOSPC as the errno
// of every failure: what SQLite sees on a full disk. Together with
// FileWritesFail (file_writes_fail.h), writes through it fail as on a full
// disk.
#pragma once

#include <errno.h>
#include <sqlite3.h>

#include <cstdlib>

namespace velmora::testing {

inline constexpr const char* kDiskFullVfs = "velmora-disk-full";

// Registers the layer (once) and gives it.
inline sqlite3_vfs* disk_full_vfs() {
  static sqlite3_vfs vfs = [] {
    sqlite3_vfs copy = *sqlite3_vfs_find(nullptr);
    copy.zName = kDiskFullVfs;
    copy.xGetLastError = [](sqlite3_vfs*, int, char*) { return ENOSPC; };
    return copy;
  }();
  static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
  if (!registered) std::abort();
  return &vfs;
}

// The layer as the default while the object lives, for code that opens its
// own connections.
class DiskFullByDefault {
 public:
  DiskFullByDefault() : previous_(sqlite3_vfs_find(nullptr)) { sqlite3_vfs_register(disk_full_vfs(), 1); }
  ~DiskFullByDefault() { sqlite3_vfs_register(previous_, 1); }
  DiskFullByDefault(const DiskFullByDefault&) = delete;
  DiskFullByDefault& operator=(const DiskFullByDefault&) = delete;

 private:
  sqlite3_vfs* previous_;
};

}  // namespace velmora::testing
