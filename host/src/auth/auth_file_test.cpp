#include "auth/auth_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "testing/test_support.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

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
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat((app.data_dir / "auth.json").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(fs::exists(app.data_dir / "auth.json.tmp"));
  EXPECT_EQ(read_file(app.data_dir / "auth.json"), *sample_record().to_json());

  const auto back = load_auth_record(app);
  ASSERT_TRUE(back && *back);
  EXPECT_EQ(**back, sample_record());
}

TEST(AuthFile, SaveReplacesTheFileAndDropsUnknownKeys) {
  testing::TempDir dir;
  const AppHandle app{dir.path()};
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
  EXPECT_FALSE(fs::exists(dir.path() / "auth.json.tmp"));
}

TEST(AuthFile, FailuresOtherThanAMissingFileAreReported) {
  testing::TempDir dir;
  // A folder where the file should be can't be read: it must not pass for
  // "never configured", or setup_auth could replace a real protection.
  fs::create_directory(dir.path() / "auth.json");
  const auto record = load_auth_record(AppHandle{dir.path()});
  ASSERT_FALSE(record);
  EXPECT_EQ(record.error().message, "Impossible de lire la protection : Is a directory");

  write_file(dir.path() / "file", "");
  const auto below_file = load_auth_record(AppHandle{dir.path() / "file"});
  ASSERT_FALSE(below_file);
  EXPECT_EQ(below_file.error().message, "Impossible de lire la protection : Not a directory");
}

TEST(AuthFile, ReadingRefusesBytesThatAreNotUtf8) {
  testing::TempDir dir;
  write_file(dir.path() / "auth.json",
             "{\"version\": 1, \"enabled\": false, \"method\": \"\xC3\", \"failedAttempts\": 0, "
             "\"autoLockMinutes\": 10, \"updatedAt\": \"x\"}");
  const auto record = load_auth_record(AppHandle{dir.path()});
  ASSERT_FALSE(record);
  EXPECT_EQ(record.error().message,
            "Impossible de lire la protection : stream did not contain valid UTF-8");
}

TEST(AuthFile, WriteFailuresLeaveThePreviousFile) {
  testing::TempDir dir;
  write_file(dir.path() / "plain", "");
  const auto unprepared = save_auth_record(AppHandle{dir.path() / "plain" / "data"}, sample_record());
  ASSERT_FALSE(unprepared);
  EXPECT_EQ(unprepared.error().message,
            "Impossible de préparer le dossier de données : Not a directory");

  // The temporary file can't be created: auth.json stays as it was.
  const AppHandle app{dir.path()};
  write_file(dir.path() / "auth.json", "previous");
  fs::create_directory(dir.path() / "auth.json.tmp");
  const auto blocked = save_auth_record(app, sample_record());
  ASSERT_FALSE(blocked);
  EXPECT_EQ(blocked.error().message, "Impossible d'enregistrer la protection : Is a directory");
  EXPECT_EQ(read_file(dir.path() / "auth.json"), "previous");
}

TEST(AuthFile, RenameAndDirectWriteBothFailingKeepTheTemporaryText) {
  testing::TempDir dir;
  fs::create_directories(dir.path() / "auth.json" / "inside");
  const auto result = save_auth_record(AppHandle{dir.path()}, sample_record());
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message, "Impossible d'enregistrer la protection : Is a directory");
  EXPECT_EQ(read_file(dir.path() / "auth.json.tmp"), *sample_record().to_json());
}

TEST(AuthFile, EmptyDataFolderIsResolvedFromTheEnvironment) {
  testing::TempDir dir;
  const char* saved_xdg = getenv("XDG_DATA_HOME");
  const std::string saved = saved_xdg ? saved_xdg : "";
  setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
  const auto path = auth_file_path(AppHandle{});
  ASSERT_TRUE(path);
  EXPECT_EQ(*path, dir.path() / "com.velmora.app" / "auth.json");

  const char* saved_home_raw = getenv("HOME");
  const std::string saved_home = saved_home_raw ? saved_home_raw : "";
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  const auto missing = load_auth_record(AppHandle{});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message, std::string("Dossier de données introuvable : ") + kNoDataHomeText);
  if (saved_home_raw) setenv("HOME", saved_home.c_str(), 1);
  if (saved_xdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

}  // namespace
}  // namespace velmora
