#include "shell/single_instance.h"

#include <glib.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/un.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

#include "testing/test_support.h"

namespace velmora {
namespace {

using testing::TempDir;

TEST(SingleInstance, OneCopyHoldsTheDataFolder) {
  TempDir tmp;
  const auto data_dir = tmp.path() / "data" / "com.velmora.app";
  // flock belongs to the open file, so one process can stand for two copies.
  EXPECT_EQ(claim_data_folder(data_dir), Claim::sole);
  EXPECT_TRUE(std::filesystem::is_directory(data_dir));
  EXPECT_EQ(claim_data_folder(data_dir), Claim::taken);
  EXPECT_EQ(claim_data_folder(data_dir), Claim::taken);

  // Another data folder is another copy's business.
  EXPECT_EQ(claim_data_folder(tmp.path() / "other"), Claim::sole);

  // A folder that cannot be made is left to the database step to report.
  std::ofstream(tmp.path() / "file") << "x";
  EXPECT_EQ(claim_data_folder(tmp.path() / "file" / "com.velmora.app"), Claim::unguarded);
}

TEST(SingleInstance, ALockFileThatIsNotAFileStopsTheStart) {
  TempDir tmp;
  struct Case {
    const char* name;
    void (*lay)(const std::filesystem::path& lock);
  } cases[] = {
      {"a folder", [](const std::filesystem::path& lock) { std::filesystem::create_directory(lock); }},
      {"a link to a file",
       [](const std::filesystem::path& lock) {
         std::ofstream(lock.parent_path() / "target") << "";
         std::filesystem::create_symlink(lock.parent_path() / "target", lock);
       }},
      {"a link to nothing",
       [](const std::filesystem::path& lock) { std::filesystem::create_symlink("/nonexistent", lock); }},
      {"a FIFO", [](const std::filesystem::path& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto data_dir = tmp.path() / c.name;
    std::filesystem::create_directory(data_dir);
    c.lay(data_dir / kInstanceLockName);
    EXPECT_EQ(claim_data_folder(data_dir), Claim::not_a_file);
    EXPECT_EQ(claim_data_folder(data_dir), Claim::not_a_file);
  }
}

// A lock file that this user may only read still keeps a second copy out.
TEST(SingleInstance, AReadOnlyLockFileStillHoldsTheDataFolder) {
  TempDir tmp;
  const auto data_dir = tmp.path() / "data";
  std::filesystem::create_directory(data_dir);
  std::ofstream(data_dir / kInstanceLockName) << "";
  std::filesystem::permissions(data_dir / kInstanceLockName, std::filesystem::perms::owner_read |
                                                                 std::filesystem::perms::group_read |
                                                                 std::filesystem::perms::others_read);
  ASSERT_EQ(claim_data_folder(data_dir), Claim::sole);

  // The second copy runs as a user that may not write the file (root may
  // write any file, so there it becomes another user).
  std::filesystem::permissions(tmp.path(), std::filesystem::perms::all);
  std::filesystem::permissions(data_dir, std::filesystem::perms::all);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    if (::open((data_dir / kInstanceLockName).c_str(), O_RDWR) >= 0) ::_exit(3);
    ::_exit(claim_data_folder(data_dir) == Claim::taken ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not kept out; 2, 3: the test could not drop its rights";
}

std::string presented_with;
int presented_count = 0;
void record_present(const std::string& startup_id) {
  presented_with = startup_id;
  ++presented_count;
}

// Runs `ask` on a thread of its own while the main loop serves, and answers
// what it gave.
bool ask_while_serving(const std::function<bool()>& ask) {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  bool answer = false;
  std::thread asker([&] {
    answer = ask();
    g_idle_add([](gpointer l) { g_main_loop_quit(static_cast<GMainLoop*>(l)); return G_SOURCE_REMOVE; },
               loop);
  });
  g_main_loop_run(loop);
  asker.join();
  g_main_loop_unref(loop);
  return answer;
}

TEST(SingleInstance, ALaterCopyBringsTheFirstToTheFront) {
  TempDir tmp;
  const auto data_dir = tmp.path();
  // A socket left by a copy that was killed does not stand in the way.
  std::ofstream(data_dir / kInstanceSocketName) << "";
  ASSERT_TRUE(serve_later_copies(data_dir, record_present));

  struct Case {
    std::string startup_id;
    std::string received;
  } cases[] = {
      {"launcher-1234_TIME5678", "launcher-1234_TIME5678"},
      {"", ""},
      {"two\nlines", "two lines"},  // a request is one line
  };
  for (const Case& c : cases) {
    const int before = presented_count;
    EXPECT_TRUE(ask_while_serving([&] { return ask_running_copy_to_present(data_dir, c.startup_id); }));
    EXPECT_EQ(presented_count, before + 1);
    EXPECT_EQ(presented_with, c.received);
  }
}

// A caller that sends its line a byte at a time, slower than the whole
// exchange may take: it is dropped, and meanwhile another copy is answered.
TEST(SingleInstance, ASlowCallerIsDroppedWithoutHoldingTheOthersUp) {
  TempDir tmp;
  const auto data_dir = tmp.path();
  ASSERT_TRUE(serve_later_copies(data_dir, record_present));
  const int before = presented_count;

  bool trickler_dropped = false;
  bool other_answered = false;
  EXPECT_TRUE(ask_while_serving([&] {
    const std::string path = (data_dir / kInstanceSocketName).string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
    // Each byte well within a fifth of a second, the line never whole in
    // time: 40 bytes over four seconds.
    const std::string line = "present " + std::string(31, 'x') + "\n";
    std::thread other([&] { other_answered = ask_running_copy_to_present(data_dir, "other"); });
    for (char c : line) {
      if (::send(fd, &c, 1, MSG_NOSIGNAL) != 1) {
        trickler_dropped = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!trickler_dropped) {
      char answer[16];
      trickler_dropped = ::recv(fd, answer, sizeof answer, 0) <= 0;
    }
    ::close(fd);
    other.join();
    return true;
  }));
  EXPECT_TRUE(trickler_dropped);
  EXPECT_TRUE(other_answered);
  EXPECT_EQ(presented_count, before + 1);
  EXPECT_EQ(presented_with, "other");
}

TEST(SingleInstance, NoAnswerWhereNoCopyServes) {
  TempDir tmp;
  EXPECT_FALSE(ask_running_copy_to_present(tmp.path(), ""));
  // A local socket's path has a small limit: such a folder is never served.
  const auto deep = tmp.path() / std::string(120, 'x');
  EXPECT_FALSE(serve_later_copies(deep, record_present));
  EXPECT_FALSE(ask_running_copy_to_present(deep, ""));
}

}  // namespace
}  // namespace velmora
