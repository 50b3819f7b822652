#include "auth/protection_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "auth/auth_file.h"

namespace velmora {

ProtectionLock ProtectionLock::hold(const AppHandle& app) {
  auto record_path = auth_file_path(app);
  if (!record_path) return ProtectionLock(-1);  // the reading reports it
  const std::filesystem::path path = record_path->parent_path() / kProtectionLockFileName;
  // Read-only is enough for flock, and opening an existing lock file writes
  // nothing, so a check on a full disk or a read-only folder still runs.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return ProtectionLock(-1);
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      ::close(fd);
      return ProtectionLock(-1);
    }
  }
  return ProtectionLock(fd);
}

ProtectionLock::~ProtectionLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace velmora
