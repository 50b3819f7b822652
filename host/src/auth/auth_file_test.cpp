/*
 * Exercises the protection file against real folders under a temporary directory: a missing file,
 * a save and reload round trip, the start-up cleanup of temporary files, and each kind of reading
 * failure with its exact French message. It also covers write failures that must leave the
 * previous file, two concurrent writers, and resolving an empty data folder from the environment.
 * Records are compared whole with ==, and saved bytes are compared with to_json of the same
 * record.
 */
#include "auth/auth_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>
#include <sstream>

#include "testing/file_writes_fail.h"
#include "testing/finishes_within.h"
#include "testing/not_a_file.h"
#include "testing/test_support.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// A fixed, enabled record. These tests only store, reload and compare it, so the hash text is
// never checked against a password.
AuthRecord sample_record() {
  AuthRecord r;
  r.enabled = true;
  r.method = "password";
  r.hash = "$argon2id$v=19$m=19456,t=2,p=1$AAAAAAAAAAAAAAAAAAAAAA$AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
  r.auto_lock_minutes = 10;
  r.updated_at = "2025-01-31T14:05:00Z";
  return r;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void write_file(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Sorted so that comparisons with expected name lists don't depend on directory order.
std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Loading must neither treat the absence of the file as a failure nor create the data folder.
TEST(AuthFile, NoFileIsNoRecordAndCreatesNothing) {
  testing::TempDir dir;
  const AppHandle app{dir.path() / "data"};
  const auto record = load_auth_record(app);
  ASSERT_TRUE(record) << record.error().message;
  EXPECT_FALSE(*record);
  EXPECT_FALSE(fs::exists(app.data_dir));
}

TEST(AuthFile, SaveCreatesAPrivateFolderAndLeavesNoTemporaryFile) {
  testing::TempDir dir;
  const AppHandle app{dir.path() / "a" / "b"};
  ASSERT_TRUE(save_auth_record(app, sample_record()));
  struct stat st;
  ASSERT_EQ(::stat(app.data_dir.c_str(), &st), 0);
  // The 0700 comes from make_folders; the 0600 on the file comes from mkostemp, and the rename
  // keeps it.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat((app.data_dir / "auth.json").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Only auth.json remains, so the temporary file was renamed rather than left beside it.
  EXPECT_EQ(entries(app.data_dir), std::vector<std::string>{"auth.json"});
  EXPECT_EQ(read_file(app.data_dir / "auth.json"), *sample_record().to_json());

  const auto back = load_auth_record(app);
  ASSERT_TRUE(back && *back);
  EXPECT_EQ(**back, sample_record());
}

TEST(AuthFile, TheStartRemovesOnlyTheLeftoversOfKilledWrites) {
  testing::TempDir dir;
  const AppHandle app{dir.path()};
  ASSERT_TRUE(save_auth_record(app, sample_record()));
  // A partial write and a bare "auth.json.tmp-" both carry the prefix that is removed. The other
  // names differ from it by a missing dash or another stem, or they are the lock file and a
  // folder.
  write_file(dir.path() / "auth.json.tmp-a1B2c3", "{\"ena");
  write_file(dir.path() / "auth.json.tmp-", "");
  write_file(dir.path() / "auth.json.tmpfile", "kept");
  write_file(dir.path() / "auth.lock", "");
  write_file(dir.path() / "notes.tmp-a1B2c3", "kept");
  fs::create_directory(dir.path() / "backups");

  remove_unfinished_auth_writes(app);
  EXPECT_EQ(entries(dir.path()),
            (std::vector<std::string>{"auth.json", "auth.json.tmpfile", "auth.lock", "backups",
                                      "notes.tmp-a1B2c3"}));
  EXPECT_EQ(read_file(dir.path() / "auth.json"), *sample_record().to_json());

  const AppHandle missing{dir.path() / "none"};
  remove_unfinished_auth_writes(missing);  // no folder yet: nothing to do, nothing made
  EXPECT_FALSE(fs::exists(missing.data_dir));
}

TEST(AuthFile, SaveReplacesTheFileAndDropsUnknownKeys) {
  testing::TempDir dir;
  const AppHandle app{dir.path()};
  // A hand-edited record with an extra "note" key. The parser accepts it, and the save must not
  // carry it over.
  write_file(dir.path() / "auth.json",
             R"({"version": 1, "enabled": false, "failedAttempts": 2, "autoLockMinutes": 30, "updatedAt": "x", "note": "hand edit"})");
  write_file(dir.path() / "auth.json.tmp", "left over from a crash");
  const auto old = load_auth_record(app);
  ASSERT_TRUE(old && *old);
  EXPECT_EQ((*old)->failed_attempts, 2u);
  ASSERT_TRUE(save_auth_record(app, **old));
  const std::string text = read_file(dir.path() / "auth.json");
  EXPECT_EQ(text.find("note"), std::string::npos);
  EXPECT_EQ(text, *(*old)->to_json());
  // The leftover is never read; the write used a name of its own.
  EXPECT_EQ(read_file(dir.path() / "auth.json.tmp"), "left over from a crash");
  // The leftover survives because saving deletes no other file, and its name lacks the dash that
  // ends the prefix remove_unfinished_auth_writes uses.
  EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"auth.json", "auth.json.tmp"}));
}

TEST(AuthFile, FailuresOtherThanAMissingFileAreReported) {
  testing::TempDir dir;
  // A folder where the file should be can't be read: it must not pass for
  // "never configured", or setup_auth could replace a real protection.
  fs::create_directory(dir.path() / "auth.json");
  const auto record = load_auth_record(AppHandle{dir.path()});
  ASSERT_FALSE(record);
  // load_auth_record adds the final '.' to the reason before " Fichier : " and the path.
  EXPECT_EQ(record.error().message,
            "Impossible de lire la protection : ce n'est pas un fichier ordinaire. Fichier : " +
                (dir.path() / "auth.json").string());

  write_file(dir.path() / "file", "");
  // A data folder that is really a file makes open fail with ENOTDIR, and system_text gives the
  // system's wording for that error.
  const auto below_file = load_auth_record(AppHandle{dir.path() / "file"});
  ASSERT_FALSE(below_file);
  EXPECT_EQ(below_file.error().message, "Impossible de lire la protection : Not a directory. "
                                        "Fichier : " + (dir.path() / "file" / "auth.json").string());

  // A link whose target is gone is a damaged record, not "never configured".
  testing::TempDir linked;
  // open follows the link and gets ENOENT, but lstat finds the link itself, which selects the
  // dangling-link reason.
  fs::create_symlink(linked.path() / "gone.json", linked.path() / "auth.json");
  const auto dangling = load_auth_record(AppHandle{linked.path()});
  ASSERT_FALSE(dangling);
  EXPECT_EQ(dangling.error().message,
            "Impossible de lire la protection : le lien symbolique ne mène à aucun fichier. "
            "Fichier : " + (linked.path() / "auth.json").string());
}

// Only a regular file of a record's size is read; the reading neither
// blocks on a FIFO nor reads a device without end.
TEST(AuthFile, ReadsOnlyARegularFileOfARecordsSize) {
  struct Case {
    const char* what;
    std::optional<testing::NotAFile> not_a_file;
    std::string text;  // the file's text otherwise
    const char* error;  // nullptr: read as a record
  };
  const std::string record = *sample_record().to_json();
  const char* not_a_file = "Impossible de lire la protection : ce n'est pas un fichier ordinaire";
  const Case cases[] = {
      {"a FIFO", testing::NotAFile::kFifo, "", not_a_file},
      {"a link to /dev/zero", testing::NotAFile::kLinkToDevZero, "", not_a_file},
      {"a record padded to 64 KiB", std::nullopt,
       record + std::string(64 * 1024 - record.size(), ' '), nullptr},
      {"one byte more", std::nullopt, record + std::string(64 * 1024 + 1 - record.size(), ' '),
       "Impossible de lire la protection : le fichier dépasse 64 Kio"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir;
    const fs::path file = dir.path() / "auth.json";
    if (c.not_a_file) {
      ASSERT_TRUE(testing::make_not_a_file(file, *c.not_a_file));
    } else {
      write_file(file, c.text);
    }
    const AppHandle app{dir.path()};
    // finishes_within gives back nothing when the call has not returned in time, so a blocking
    // open or an endless read fails the test instead of hanging it. app is captured by copy.
    const auto loaded = testing::finishes_within(10, [app] { return load_auth_record(app); });
    ASSERT_TRUE(loaded) << "the reading did not return";
    if (c.error) {
      ASSERT_FALSE(*loaded);
      // Every reading failure gets the added '.' and the file's path.
      EXPECT_EQ(loaded->error().message, std::string(c.error) + ". Fichier : " + file.string());
    } else {
      ASSERT_TRUE(*loaded) << loaded->error().message;
      ASSERT_TRUE(**loaded);
      EXPECT_EQ(***loaded, sample_record());
    }
  }
}

TEST(AuthFile, ReadingRefusesBytesThatAreNotUtf8) {
  testing::TempDir dir;
  // 0xC3 opens a two-byte UTF-8 sequence and the quote after it is not a continuation byte, so the
  // text check refuses the file before any parsing.
  write_file(dir.path() / "auth.json",
             "{\"version\": 1, \"enabled\": false, \"method\": \"\xC3\", \"failedAttempts\": 0, "
             "\"autoLockMinutes\": 10, \"updatedAt\": \"x\"}");
  const auto record = load_auth_record(AppHandle{dir.path()});
  ASSERT_FALSE(record);
  EXPECT_EQ(record.error().message,
            "Impossible de lire la protection : le fichier n'est pas un texte UTF-8 valide. "
            "Fichier : " + (dir.path() / "auth.json").string());
}

// The error screen shows the reason alone: whoever looks after the computer
// has to be told which file to mend.
TEST(AuthFile, AnUnreadableRecordNamesItsFile) {
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"{}", "Le fichier de protection est illisible. Contactez votre administrateur."},
      {R"({"version": 2, "enabled": false, "failedAttempts": 0, "autoLockMinutes": 10, "updatedAt": "x"})",
       "Version de protection non prise en charge."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    testing::TempDir dir;
    write_file(dir.path() / "auth.json", c.text);
    const auto record = load_auth_record(AppHandle{dir.path()});
    ASSERT_FALSE(record);
    // These reasons already end with '.', so none is added before " Fichier : ".
    EXPECT_EQ(record.error().message,
              std::string(c.reason) + " Fichier : " + (dir.path() / "auth.json").string());
  }
}

TEST(AuthFile, WriteFailuresLeaveThePreviousFile) {
  testing::TempDir dir;
  write_file(dir.path() / "plain", "");
  // "plain" is a file, so stat of plain/data fails with ENOTDIR and make_folders stops there.
  // Unlike a load failure, a save failure names no file.
  const auto unprepared = save_auth_record(AppHandle{dir.path() / "plain" / "data"}, sample_record());
  ASSERT_FALSE(unprepared);
  EXPECT_EQ(unprepared.error().message,
            "Impossible de préparer le dossier de données : Not a directory");

  const AppHandle app{dir.path()};
  {
    SCOPED_TRACE("the temporary file can't be written (a full disk)");
    write_file(dir.path() / "auth.json", "previous");
    Result<void> blocked;
    {
      // FileWritesFail is in force only inside this block, so the checks below run with writes
      // working again.
      testing::FileWritesFail full;
      blocked = save_auth_record(app, sample_record());
    }
    ASSERT_FALSE(blocked);
    // The write error reaches the message through system_text, and the temporary file was
    // unlinked, so only auth.json and plain remain.
    EXPECT_EQ(blocked.error().message, "Impossible d'enregistrer la protection : File too large");
    EXPECT_EQ(read_file(dir.path() / "auth.json"), "previous");
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"auth.json", "plain"}));
  }
  {
    SCOPED_TRACE("the rename fails: auth.json is never written in place");
    fs::remove(dir.path() / "auth.json");
    // A non-empty folder named auth.json makes the rename of a file over it fail with EISDIR. The
    // folder and its content must be untouched, and the temporary file must be gone.
    fs::create_directories(dir.path() / "auth.json" / "inside");
    const auto result = save_auth_record(app, sample_record());
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, "Impossible d'enregistrer la protection : Is a directory");
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"auth.json", "plain"}));
    EXPECT_EQ(entries(dir.path() / "auth.json"), std::vector<std::string>{"inside"});
  }
}

// Two writers at once, as two copies of the program on one folder: a reader
// never sees auth.json missing, empty or partly written.
TEST(AuthFile, ConcurrentWritesNeverShowAPartialFile) {
  testing::TempDir dir;
  const AppHandle app{dir.path()};
  ASSERT_TRUE(save_auth_record(app, sample_record()));
  std::atomic<bool> stop = false;
  // Each writer saves its own failed_attempts value up to 300 times and stops early once the
  // reader is done.
  auto writer = [&](uint32_t attempts) {
    AuthRecord r = sample_record();
    r.failed_attempts = attempts;
    for (int i = 0; i < 300 && !stop; ++i) {
      if (!save_auth_record(app, r)) ADD_FAILURE() << "a write failed";
    }
  };
  std::thread a(writer, 1), b(writer, 2);
  int unreadable = 0;
  for (int i = 0; i < 2000; ++i) {
    const auto read = load_auth_record(app);
    // An error and a missing record both count, since either would mean a reader saw the file
    // absent or partly written.
    if (!read || !*read) ++unreadable;
  }
  stop = true;
  a.join();
  b.join();
  EXPECT_EQ(unreadable, 0);
  // Every temporary file was renamed or removed, whichever writer won each rename.
  EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"auth.json"});
}

TEST(AuthFile, EmptyDataFolderIsResolvedFromTheEnvironment) {
  testing::TempDir dir;
  // The environment is saved first and restored at the end so that later tests see it unchanged.
  const char* saved_xdg = getenv("XDG_DATA_HOME");
  const std::string saved = saved_xdg ? saved_xdg : "";
  setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  const auto path = auth_file_path(AppHandle{});
  ASSERT_TRUE(path);
  // A non-empty XDG_DATA_HOME decides the folder; the application's own folder and auth.json go
  // under it.
  EXPECT_EQ(*path, dir.path() / "com.velmora.app" / "auth.json");

  const char* saved_home_raw = getenv("HOME");
  const std::string saved_home = saved_home_raw ? saved_home_raw : "";
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  // With neither variable set, resolution fails, and load_auth_record passes the reason on without
  // a file path.
  const auto missing = load_auth_record(AppHandle{});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message, std::string("Dossier de données introuvable : ") + kNoDataHomeText);
  if (saved_home_raw) setenv("HOME", saved_home.c_str(), 1);
  if (saved_xdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

}  // namespace
}  // namespace velmora
