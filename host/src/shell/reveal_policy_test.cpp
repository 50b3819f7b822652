#include "shell/reveal_policy.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/test_support.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(RevealPolicy, OnlyItemsInsideTheDataFolder) {
  testing::TempDir tmp;
  const fs::path data = tmp.path() / "com.velmora.app";
  fs::create_directories(data / "backups");
  fs::create_directories(tmp.path() / "com.velmora.app2");
  fs::create_directories(tmp.path() / "outside");
  std::ofstream(data / "backups" / "tressolane-backup.db") << "x";
  std::ofstream(tmp.path() / "outside" / "secret.txt") << "x";
  fs::create_directory_symlink(tmp.path() / "outside", data / "link-out");

  struct Case {
    fs::path requested;
    bool allowed;
    fs::path item;
    fs::path folder;
  } cases[] = {
      {data, true, data, data},
      {data / "backups", true, data / "backups", data / "backups"},
      {data / "backups" / "", true, data / "backups", data / "backups"},
      {data / "backups" / "tressolane-backup.db", true, data / "backups" / "tressolane-backup.db",
       data / "backups"},
      {data / "backups" / ".." / "backups", true, data / "backups", data / "backups"},
      {data / ".." / "outside", false, {}, {}},
      {tmp.path() / "com.velmora.app2", false, {}, {}},
      {data / "link-out", false, {}, {}},
      {data / "link-out" / "secret.txt", false, {}, {}},
      {data / "missing", false, {}, {}},
      {"backups", false, {}, {}},
      {"", false, {}, {}},
      {"/", false, {}, {}},
  };
  for (const Case& c : cases) {
    auto target = reveal_target(data, c.requested);
    EXPECT_EQ(target.has_value(), c.allowed) << c.requested;
    if (target && c.allowed) {
      EXPECT_EQ(target->item, fs::canonical(c.item)) << c.requested;
      EXPECT_EQ(target->folder, fs::canonical(c.folder)) << c.requested;
    }
  }
}

// Whether a path outside exists is never told, through a link either.
TEST(RevealPolicy, EveryPathOutsideGetsTheSameAnswer) {
  testing::TempDir tmp;
  const fs::path data = tmp.path() / "com.velmora.app";
  fs::create_directories(data / "backups");
  fs::create_directories(tmp.path() / "outside");
  std::ofstream(tmp.path() / "outside" / "secret.txt") << "x";
  fs::create_directory_symlink(tmp.path() / "outside", data / "link-out");

  const fs::path outside[] = {
      "/etc/passwd",
      "/etc/nonexistent",
      "/nonexistent/deeper/still",
      tmp.path() / "outside" / "secret.txt",
      tmp.path() / "outside" / "missing.txt",
      data / ".." / "outside" / "missing.txt",
      data / "link-out" / "secret.txt",
      data / "link-out" / "missing.txt",
      data / "link-out" / "missing" / "deeper",
  };
  for (const fs::path& p : outside) {
    auto target = reveal_target(data, p);
    ASSERT_FALSE(target.has_value()) << p;
    EXPECT_EQ(target.error(), "path is outside the application's data folder") << p;
  }
  // Inside, a missing item is told as missing.
  auto missing = reveal_target(data, data / "backups" / "missing.db");
  ASSERT_FALSE(missing.has_value());
  EXPECT_TRUE(missing.error().starts_with("path unavailable: ")) << missing.error();
}

}  // namespace
}  // namespace velmora
