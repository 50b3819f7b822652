// The advisory lock that makes one protection command's read, change and write
// of auth.json a single step for every copy of the program on a data folder.
//
// The lock is flock() on `auth.lock` beside auth.json, held until the object
// goes. Where the lock file can't be opened (no data folder yet, a folder
// that can't be written) or flock is refused, the holder runs unlocked, since
// no record can then be written there either. An `auth.lock` that is there
// but is no regular file (a FIFO, a device, a folder) is refused instead:
// the command fails rather than wait on it or run unguarded.
#pragma once

#include "lib/app_handle.h"
#include "lib/command_error.h"

namespace velmora {

class ProtectionLock {
 public:
  // Waits until no other holder, in this process or another, has the lock.
  // Fails only for an auth.lock that is no regular file.
  static Result<ProtectionLock> hold(const AppHandle& app);

  ProtectionLock(ProtectionLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  ProtectionLock& operator=(ProtectionLock&&) = delete;
  ~ProtectionLock();

  // False when the holder runs unlocked (see above).
  bool held() const { return fd_ >= 0; }

 private:
  explicit ProtectionLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace velmora
