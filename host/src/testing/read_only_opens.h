// A stand-in for a database file that can't be opened for writing (a file of
// another user, a disk protected against writing) that holds even for root:
// while the object lives, SQLite's default file layer opens the next `count`
// main database files for reading only, as it does by itself when opening
// them for writing is refused.
#pragma once

#include <sqlite3.h>

#include <cstdlib>

namespace velmora::testing {

class ReadOnlyOpens {
 public:
  explicit ReadOnlyOpens(int count) {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "velmora-read-only-opens";
    vfs_.pAppData = this;
    vfs_.xOpen = &ReadOnlyOpens::open;
    remaining_ = count;
    if (sqlite3_vfs_register(&vfs_, /*makeDflt=*/1) != SQLITE_OK) std::abort();
  }
  ~ReadOnlyOpens() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
  }
  ReadOnlyOpens(const ReadOnlyOpens&) = delete;
  ReadOnlyOpens& operator=(const ReadOnlyOpens&) = delete;

  // The opens still to be made read-only.
  int remaining() const { return remaining_; }

 private:
  static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags,
                  int* out_flags) {
    auto* self = static_cast<ReadOnlyOpens*>(vfs->pAppData);
    if ((flags & SQLITE_OPEN_MAIN_DB) && (flags & SQLITE_OPEN_READWRITE) && self->remaining_ > 0) {
      --self->remaining_;
      flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    return self->real_->xOpen(self->real_, name, file, flags, out_flags);
  }

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  int remaining_ = 0;
};

}  // namespace velmora::testing
