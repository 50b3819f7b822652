#include "auth/protection_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "auth/auth_file.h"
#include "testing/finishes_within.h"
#include "testing/not_a_file.h"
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
    const auto lock = ProtectionLock::hold(app);
    ASSERT_TRUE(lock);
    EXPECT_TRUE(lock->held());
    EXPECT_FALSE(free_for_another_copy(dir.path()));
  }
  EXPECT_TRUE(free_for_another_copy(dir.path()));
}

TEST(ProtectionLock, AMissingDataFolderIsNotCreated) {
  testing::TempDir dir;
  const AppHandle app{dir.path() / "data"};
  const auto lock = ProtectionLock::hold(app);
  ASSERT_TRUE(lock);
  EXPECT_FALSE(lock->held());
  EXPECT_FALSE(fs::exists(app.data_dir));
}

// An auth.lock that is no regular file is refused at once: waiting on a FIFO
// would stop every protection change, and running unguarded would let two
// copies lose each other's counts.
TEST(ProtectionLock, ALockFileThatIsNoFileIsRefused) {
  const std::pair<const char*, testing::NotAFile> cases[] = {
      {"a FIFO", testing::NotAFile::kFifo},
      {"a link to /dev/zero", testing::NotAFile::kLinkToDevZero},
      {"a folder", testing::NotAFile::kFolder},
  };
  for (const auto& [what, kind] : cases) {
    SCOPED_TRACE(what);
    testing::TempDir dir;
    ASSERT_TRUE(testing::make_not_a_file(dir.path() / kProtectionLockFileName, kind));
    const AppHandle app{dir.path()};
    const auto refusal = testing::finishes_within(10, [app]() -> std::string {
      const auto lock = ProtectionLock::hold(app);
      return lock ? "held" : lock.error().message;
    });
    ASSERT_TRUE(refusal) << "taking the lock did not return";
    EXPECT_EQ(*refusal,
              "Impossible de verrouiller la protection : auth.lock n'est pas un fichier ordinaire.");
  }
}

}  // namespace
}  // namespace velmora
