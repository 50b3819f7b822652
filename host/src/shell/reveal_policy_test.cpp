/*
 * Checks reveal_target against a temporary data folder named like the application's. The folder
 * holds a backups folder and a backup file, and sits beside a sibling whose name extends it, a
 * folder outside, and a link from inside to that outside folder. The tests cover which requests
 * are allowed and what they resolve to, that every outside path gets the same refusal whether or
 * not it exists, and the French text of each refusal.
 */
#include "shell/reveal_policy.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <fstream>

#include "lib/files.h"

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
  // This link inside the data folder leads out; requests through it must be refused as outside,
  // not resolved.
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
  // The trailing empty component and the .. step pass because the lexical check normalises them.
  // com.velmora.app2 fails because components are compared whole. data/missing lies inside but
  // fails canonical, so it is refused as unavailable.
  for (const Case& c : cases) {
    auto target = reveal_target(data, c.requested);
    EXPECT_EQ(target.has_value(), c.allowed) << c.requested;
    if (target && c.allowed) {
      // The expected paths are compared in canonical form because reveal_target returns resolved
      // paths and the temporary folder's own path may run through links.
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

  // Both existing and missing paths are listed: the /etc ones and ../outside fail the lexical
  // check, while the link-out ones pass it and then canonical or weakly_canonical lands outside
  // the resolved root.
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
    EXPECT_EQ(target.error(), "ce chemin est en dehors du dossier de données de l'application") << p;
  }
  // Inside, a missing item is told as missing.
  auto missing = reveal_target(data, data / "backups" / "missing.db");
  ASSERT_FALSE(missing.has_value());
  // ENOENT is the error canonical reports for the missing file inside.
  EXPECT_EQ(missing.error(), "chemin inaccessible : " + system_text(ENOENT));
}

// Each refusal reads in French, after the lead-in the page shows it with.
TEST(RevealPolicy, RefusalsReadInFrench) {
  testing::TempDir tmp;
  const fs::path data = tmp.path() / "com.velmora.app";
  fs::create_directories(data);
  // A named pipe exists and resolves inside but is neither a folder nor a regular file.
  ASSERT_EQ(::mkfifo((data / "pipe").c_str(), 0600), 0);
  const struct {
    fs::path data_dir;
    fs::path requested;
    std::string refusal;
  } cases[] = {
      {data, "backups", "le chemin doit être absolu"},
      {data, "/etc", "ce chemin est en dehors du dossier de données de l'application"},
      {data, data / "missing", "chemin inaccessible : " + system_text(ENOENT)},
      {data, data / "pipe", "ce chemin n'est ni un dossier ni un fichier"},
      {tmp.path() / "gone", tmp.path() / "gone" / "backups",
       "dossier de données inaccessible : " + system_text(ENOENT)},
  };
  // In the last case the data folder does not exist: the request passes the lexical check, then
  // canonical of the data folder itself fails.
  for (const auto& c : cases) {
    auto target = reveal_target(c.data_dir, c.requested);
    ASSERT_FALSE(target.has_value()) << c.requested;
    EXPECT_EQ(target.error(), c.refusal) << c.requested;
  }
}

}  // namespace
}  // namespace velmora
