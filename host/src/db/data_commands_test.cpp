/*
 * Tests the backup and data-info commands on a real database in a temporary folder. It covers
 * backup names under a fixed clock with counters, and copies that include what is still in the
 * write-ahead log. It checks failures from an open transaction, a file in the folder's place, a
 * full disk, a killed process and a link to nowhere, none of which leave a backup-named file. It
 * also checks the data card's size, counts and folder problem. count_in opens a finished copy
 * read-only to check what it holds.
 */
#include "db/data_commands.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "db/backup.h"
#include "db/statement.h"
#include "db/database.h"
#include "lib/files.h"
#include "testing/disk_full_vfs.h"
#include "testing/file_writes_fail.h"
#include "testing/test_support.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::FixedClock;
using testing::TempDir;
using testing::call_ok;

class DataCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override { db_ = testing::open_test_database(tmp_.path()); }

  // Sorted names of every entry in the backups folder, or an empty list when the folder is
  // missing; a leading '.' sorts before letters, so unfinished copies come first.
  std::vector<std::string> backup_files() {
    std::vector<std::string> names;
    if (!fs::is_directory(db_->backup_dir)) return names;
    for (const auto& e : fs::directory_iterator(db_->backup_dir)) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir tmp_;
  std::unique_ptr<DbState> db_;
};

int64_t count_in(const fs::path& file, const char* sql) {
  sqlite3* conn = nullptr;
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &conn, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  int64_t n = -1;
  // Stays -1 when the query can't be prepared or gives no row.
  if (auto s = Statement::prepare(conn, sql); s && s->step().value_or(false)) n = s->int64(0);
  sqlite3_close(conn);
  return n;
}

TEST_F(DataCommandsTest, BackupsWithinOneSecondTakeACounter) {
  FixedClock clock(2025, 3, 3, 9, 5, 7);
  const std::string dir = db_->backup_dir.string();
  EXPECT_EQ(call_ok(*db_, "backup_database"), dir + "/velmora-20250303-090507.db");
  // A second backup within the same second finds the bare name taken and takes counter 1.
  EXPECT_EQ(call_ok(*db_, "backup_database"), dir + "/velmora-20250303-090507-1.db");
  // Any entry takes a name, a folder as well as a file.
  fs::create_directory(db_->backup_dir / "velmora-20250303-090507-2.db");
  // The -2 name is taken by a folder, so the next free name, -3, is used.
  EXPECT_EQ(call_ok(*db_, "backup_database"), dir + "/velmora-20250303-090507-3.db");
  clock.advance_seconds(1);
  // A new second frees the bare name again, so the counter is not needed.
  EXPECT_EQ(call_ok(*db_, "backup_database"), dir + "/velmora-20250303-090508.db");
  auto import_copy = create_backup(db_->conn, db_->backup_dir, "velmora-import");
  ASSERT_TRUE(import_copy);
  // Another prefix has its own series of names, so the bare name at this second is free.
  EXPECT_EQ(*import_copy, dir + "/velmora-import-20250303-090508.db");
  // A fresh database holds 3345 medications, so a full copy counts all of them.
  EXPECT_EQ(count_in(*import_copy, "SELECT COUNT(*) FROM medications"), 3345);
}

TEST_F(DataCommandsTest, ABackupHoldsWhatIsStillInTheLog) {
  ASSERT_TRUE(exec_batch(db_->conn,
                         "INSERT INTO patients (first_name, last_name, created_at, updated_at) "
                         "VALUES ('Sami', 'Ben Salah', 'c', 'u')"));
  fs::path wal = db_->db_path;
  wal += "-wal";
  // The new patient is still in the non-empty log; the copy holding it shows the backup reads
  // through the connection, not the main file alone.
  ASSERT_GT(fs::file_size(wal), 0u);
  Json path = call_ok(*db_, "backup_database");
  ASSERT_TRUE(path.is_string());
  EXPECT_EQ(count_in(path.get<std::string>(), "SELECT COUNT(*) FROM patients"), 1);
}

TEST_F(DataCommandsTest, ABackupFolderRemovedMeanwhileIsMadeAgain) {
  fs::remove_all(db_->backup_dir);
  Json path = call_ok(*db_, "backup_database");
  EXPECT_TRUE(fs::is_regular_file(path.get<std::string>()));
}

TEST_F(DataCommandsTest, FailedBackupsLeaveNoFile) {
  {
    SCOPED_TRACE("the copy itself fails");
    // VACUUM INTO refuses to run inside a transaction; that text falls to the plain prefixed
    // wording.
    ASSERT_TRUE(exec_batch(db_->conn, "BEGIN"));
    auto r = create_backup(db_->conn, db_->backup_dir, "velmora");
    ASSERT_TRUE(exec_batch(db_->conn, "ROLLBACK"));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "Sauvegarde impossible : cannot VACUUM from within a transaction");
    // The temporary file made before the copy is gone as well.
    EXPECT_EQ(backup_files(), std::vector<std::string>{});
  }
  {
    SCOPED_TRACE("the backups folder is a plain file");
    fs::remove_all(db_->backup_dir);
    // A plain file in the folder's place is no link, so backup_folder_problem passes it and making
    // the folder fails with the bare system text.
    std::ofstream(db_->backup_dir) << "x";
    Answer answer = testing::call(*db_, "backup_database");
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), "Not a directory");
  }
}

TEST_F(DataCommandsTest, ACopyThatRunsOutOfDiskLeavesNoFile) {
  FixedClock clock(2025, 3, 3, 9, 5, 7);
  Result<std::string> r;
  {
    // Writes past 64 KiB fail. The message names the backup name chosen at request time, not the
    // temporary file, and gives EFBIG's text.
    testing::FileWritesFail full(64 * 1024);  // the copy needs about a megabyte
    r = create_backup(db_->conn, db_->backup_dir, "velmora-import");
  }
  ASSERT_FALSE(r);
  // The copy's own file is named, not the database, which is fine.
  EXPECT_EQ(r.error().message, "Sauvegarde impossible : le fichier " +
                                   (db_->backup_dir / "velmora-import-20250303-090507.db").string() +
                                   " n'a pas pu être écrit : " + system_text(EFBIG));
  EXPECT_EQ(backup_files(), std::vector<std::string>{});
}

// A full disk reads the same on every road of a backup: the copy's writes,
// its temporary file, its flush and its rename.
TEST(BackupOnAFullDisk, ReadsAsAFullDiskOnEveryRoad) {
  TempDir tmp;
  std::unique_ptr<DbState> db;
  {
    // With the connection opened this way, its failed write reads as a full disk, and system_text
    // words it like ENOSPC and EDQUOT.
    testing::DiskFullByDefault full_disk;  // the connection's errno of a failed write
    db = testing::open_test_database(tmp.path());
  }
  FixedClock clock(2025, 3, 3, 9, 5, 7);
  Result<std::string> r;
  {
    testing::FileWritesFail full(64 * 1024);
    r = create_backup(db->conn, db->backup_dir, "velmora");
  }
  ASSERT_FALSE(r);
  const std::string kFull = "Le disque est plein : libérez de la place, puis réessayez.";
  EXPECT_EQ(r.error().message, "Sauvegarde impossible : le fichier " +
                                   (db->backup_dir / "velmora-20250303-090507.db").string() +
                                   " n'a pas pu être écrit : " + kFull);
  // The system's own errno of a full disk or quota, met by the other steps.
  EXPECT_EQ(system_text(ENOSPC), kFull);
  EXPECT_EQ(system_text(EDQUOT), kFull);
}

// A program killed in the middle of a copy (here by the file-size signal, as
// a kill at any moment of the copy would) leaves nothing that bears a
// backup's name; the next start removes what it left.
TEST_F(DataCommandsTest, AKilledCopyLeavesNoBackupAndTheStartClearsItsRemains) {
  FixedClock clock(2025, 3, 3, 9, 5, 7);
  ASSERT_TRUE(call_ok(*db_, "backup_database").is_string());  // a real backup, kept throughout
  for (const char* prefix : {"velmora", "velmora-import"}) {
    SCOPED_TRACE(prefix);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The killed child leaves no core file behind.
      const rlimit no_core{0, 0};
      ::setrlimit(RLIMIT_CORE, &no_core);
      // The soft file-size limit makes the copy's first write past 64 KiB raise SIGXFSZ, whose
      // default action, restored below, kills the child mid-copy.
      const rlimit small{64 * 1024, RLIM_INFINITY};
      ::setrlimit(RLIMIT_FSIZE, &small);
      std::signal(SIGXFSZ, SIG_DFL);
      sqlite3* conn = nullptr;
      // The child opens its own connection to the same file instead of using the parent's.
      sqlite3_open_v2(db_->db_path.c_str(), &conn, SQLITE_OPEN_READWRITE, nullptr);
      create_backup(conn, db_->backup_dir, prefix);
      ::_exit(0);  // not reached: the copy is killed first
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
  }
  std::vector<std::string> names = backup_files();
  // The kept backup plus one unfinished file per child; SQLite's companions of those files may add
  // more entries.
  ASSERT_GE(names.size(), 3u);
  // Unfinished names start with '.', so they sort first and the one real backup sorts last.
  EXPECT_EQ(names[0].rfind(".unfinished-copy-", 0), 0u) << names[0];
  EXPECT_EQ(names.back(), "velmora-20250303-090507.db");
  for (size_t i = 0; i + 1 < names.size(); ++i) {
    EXPECT_EQ(names[i].rfind(".unfinished-copy-", 0), 0u) << names[i];
  }

  // Opening the database leaves them: another copy's backup may be under
  // way. The start removes them once it holds the data folder.
  sqlite3_close_v2(db_->conn);
  db_ = testing::open_test_database(tmp_.path());
  // Opening alone removes nothing; only remove_unfinished_backups does.
  EXPECT_EQ(backup_files(), names);
  remove_unfinished_backups(db_->backup_dir);
  // Every unfinished file and its companions are gone, and the earlier backup is kept whole.
  EXPECT_EQ(backup_files(), std::vector<std::string>{"velmora-20250303-090507.db"});
  EXPECT_EQ(count_in(db_->backup_dir / "velmora-20250303-090507.db",
                     "SELECT COUNT(*) FROM medications"),
            3345);
}

TEST_F(DataCommandsTest, DataInfoAfterTheFirstStart) {
  fs::path wal = db_->db_path;
  wal += "-wal";
  // The expected size is the main file plus the log, as the data card counts it.
  const uint64_t size = fs::file_size(db_->db_path) + fs::file_size(wal);
  Answer answer = testing::call(*db_, "get_data_info");
  ASSERT_TRUE(answer);
  // Compact text is compared, so key order counts too: backupDirProblem comes last, as null.
  EXPECT_EQ(*answer, "{\"dbPath\":\"" + db_->db_path.string() + "\",\"dbSize\":" +
                         std::to_string(size) + ",\"backupDir\":\"" + db_->backup_dir.string() +
                         "\",\"medicationCount\":3345,\"patientCount\":0,"
                         "\"prescriptionCount\":0,\"certificateCount\":0,"
                         "\"backupDirProblem\":null}");
}

// A backups folder that is a link to an unplugged disk or to a file: each
// backup, the one before an import as well, is refused with a sentence that
// names the folder and what is wrong, and the data card reads it too.
TEST_F(DataCommandsTest, ABackupsLinkThatLeadsToNoFolderIsNamedAndRefused) {
  struct Case {
    const char* name;
    bool target_is_file;
    std::string expected;  // after the folder's path
  } cases[] = {
      {"a disk not plugged in", false, " est introuvable : il mène à " +
                                           (tmp_.path() / "disk" / "backups").string() +
                                           ", qui n'existe pas. Le disque qui le contient "
                                           "est-il branché ?"},
      {"a file", true, " n'est pas un dossier : il mène à " +
                           (tmp_.path() / "disk" / "backups").string() + ", qui n'en est pas un."},
  };
  fs::create_directories(tmp_.path() / "disk");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(db_->backup_dir);
    fs::remove_all(tmp_.path() / "disk" / "backups");
    if (c.target_is_file) std::ofstream(tmp_.path() / "disk" / "backups") << "x";
    // The backups folder is now a link to disk/backups, which is missing or a plain file depending
    // on the case.
    fs::create_symlink(tmp_.path() / "disk" / "backups", db_->backup_dir);
    const std::string expected = "Le dossier des sauvegardes " + db_->backup_dir.string() + c.expected;

    Answer answer = testing::call(*db_, "backup_database");
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), expected);
    auto import_copy = create_backup(db_->conn, db_->backup_dir, "velmora-import");
    ASSERT_FALSE(import_copy);
    EXPECT_EQ(import_copy.error().message, expected);
    // The refusal creates nothing at the link's target: a missing target stays missing and a file
    // stays a file.
    EXPECT_EQ(fs::exists(tmp_.path() / "disk" / "backups"), c.target_is_file);
    EXPECT_EQ(call_ok(*db_, "get_data_info")["backupDirProblem"], expected);
  }
}

TEST_F(DataCommandsTest, DataInfoCountsALogThatIsGoneAsNothing) {
  ASSERT_TRUE(exec_batch(db_->conn,
                         "INSERT INTO patients (first_name, last_name, created_at, updated_at) "
                         "VALUES ('A', 'B', 'c', 'u');"
                         "INSERT INTO prescriptions (number, patient_id, date, status, "
                         "created_at, updated_at) VALUES ('ORD-2025-0001', 1, '2025-01-01', "
                         "'draft', 'c', 'u');"
                         "INSERT INTO certificates (number, patient_id, date, created_at, "
                         "updated_at) VALUES ('CERT-2025-0001', 1, '2025-01-01', 'c', 'u');"
                         "PRAGMA wal_checkpoint(TRUNCATE);"));
  fs::path wal = db_->db_path;
  wal += "-wal";
  fs::remove(wal);
  Json info = call_ok(*db_, "get_data_info");
  // With no log file, the size is that of the main file alone.
  EXPECT_EQ(info["dbSize"], fs::file_size(db_->db_path));
  EXPECT_EQ(info["patientCount"], 1);
  EXPECT_EQ(info["prescriptionCount"], 1);
  EXPECT_EQ(info["certificateCount"], 1);
}

TEST_F(DataCommandsTest, DataInfoFailsWithTheDatabaseText) {
  // Dropping the last counted table makes that count fail; the answer is the database's text
  // without a prefix.
  ASSERT_TRUE(exec_batch(db_->conn, "DROP TABLE certificates"));
  Answer answer = testing::call(*db_, "get_data_info");
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), "no such table: certificates");
}

}  // namespace
}  // namespace velmora
