#include "auth/protection_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "auth/auth_file.h"

namespace velmora {
namespace {

constexpr const char* kNotAFile =
    "Impossible de verrouiller la protection : auth.lock n'est pas un fichier ordinaire.";

}  // namespace

Result<ProtectionLock> ProtectionLock::hold(const AppHandle& app) {
  auto record_path = auth_file_path(app);
  if (!record_path) return ProtectionLock(-1);  // the reading reports it
  const std::filesystem::path path = record_path->parent_path() / kProtectionLockFileName;
  // Read-only is enough for flock, and opening an existing lock file writes
  // nothing, so a check on a full disk or a read-only folder still runs.
  // O_NONBLOCK keeps a FIFO in its place from stopping the command in open();
  // the descriptor is only ever locked, never read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EISDIR) return fail(kNotAFile);
    return ProtectionLock(-1);
  }
  ProtectionLock lock(fd);
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return fail(kNotAFile);
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) return ProtectionLock(-1);
  }
  return lock;
}

ProtectionLock::~ProtectionLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace velmora
