#include "auth/protection_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "auth/auth_file.h"
#include "testing/test_support.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Whether another open of the lock file (as another copy would make) could
// take the lock right now.
bool free_for_another_copy(const fs::path& dir) {
  const int fd = ::open((dir / kProtectionLockFileName).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool taken = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  const int error = errno;
  ::close(fd);
  EXPECT_TRUE(taken || error == EWOULDBLOCK);
  return taken;
}

TEST(ProtectionLock, HeldUntilTheHolderGoes) {
  testing::TempDir dir;
  const AppHandle app{dir.path()};
  {
    const ProtectionLock lock = ProtectionLock::hold(app);
    EXPECT_TRUE(lock.held());
    EXPECT_FALSE(free_for_another_copy(dir.path()));
  }
  EXPECT_TRUE(free_for_another_copy(dir.path()));
}

TEST(ProtectionLock, AMissingDataFolderIsNotCreated) {
  testing::TempDir dir;
  const AppHandle app{dir.path() / "data"};
  const ProtectionLock lock = ProtectionLock::hold(app);
  EXPECT_FALSE(lock.held());
  EXPECT_FALSE(fs::exists(app.data_dir));
}

}  // namespace
}  // namespace velmora
