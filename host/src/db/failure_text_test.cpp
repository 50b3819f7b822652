/*
 * Tests database_failure_text in two ways. One is a table of primary and extended result codes,
 * each given with SQLite's message and an optional errno. The other uses real connections, whose
 * failures must reach Statement and exec_batch errors with the same texts. The last test opens its
 * file through a test VFS with failing writes, so the errno behind an I/O error comes through as a
 * full disk.
 */
#include "db/failure_text.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "db/statement.h"
#include "testing/disk_full_vfs.h"
#include "testing/file_writes_fail.h"
#include "testing/test_support.h"

namespace velmora {
namespace {

// The expected sentences are written out as literals, so changing a message means changing it here
// as well.
constexpr const char* kFull = "Le disque est plein : libérez de la place, puis réessayez.";
constexpr const char* kBusy =
    "La base de données est occupée par un autre programme. Réessayez dans un instant.";
constexpr const char* kLocked =
    "La base de données est occupée par une autre opération en cours. Réessayez.";
constexpr const char* kReadOnly =
    "La base de données est en lecture seule : aucune modification n'est possible.";
constexpr const char* kDamaged = "La base de données est endommagée ou n'est pas une base de données.";
constexpr const char* kCantOpen = "Le fichier de la base de données ne peut pas être ouvert.";
constexpr const char* kIo = "Erreur de lecture ou d'écriture sur le disque.";

TEST(DatabaseFailureText, CommonFailuresReadInFrenchAndOthersKeepSqlitesText) {
  // system_error defaults to 0, so a case without an errno stands for a failure where no errno was
  // given.
  struct Case {
    int code;
    const char* sqlite_text;
    const char* expected;
    int system_error = 0;
  };
  // The extended codes such as BUSY_SNAPSHOT and IOERR_WRITE check that only the low byte selects
  // the text. The ENOSPC rows show that the errno changes the text for an I/O error and for
  // nothing else.
  const Case cases[] = {
      {SQLITE_FULL, "database or disk is full", kFull},
      {SQLITE_BUSY, "database is locked", kBusy},
      {SQLITE_BUSY_SNAPSHOT, "database is locked", kBusy},
      // A conflict inside the program's own connection blames no other program.
      {SQLITE_LOCKED, "database table is locked", kLocked},
      {SQLITE_LOCKED_SHAREDCACHE, "database table is locked", kLocked},
      {SQLITE_READONLY, "attempt to write a readonly database", kReadOnly},
      {SQLITE_READONLY_DBMOVED, "attempt to write a readonly database", kReadOnly},
      {SQLITE_CORRUPT, "database disk image is malformed", kDamaged},
      {SQLITE_NOTADB, "file is not a database", kDamaged},
      {SQLITE_CANTOPEN, "unable to open database file", kCantOpen},
      {SQLITE_IOERR, "disk I/O error", kIo},
      {SQLITE_IOERR_WRITE, "disk I/O error", kIo},
      {SQLITE_IOERR_READ, "disk I/O error", kIo, EIO},
      // A full disk met growing the shared-memory or journal file.
      {SQLITE_IOERR_SHMSIZE, "disk I/O error", kFull, ENOSPC},
      {SQLITE_IOERR_WRITE, "disk I/O error", kFull, ENOSPC},
      {SQLITE_IOERR, "disk I/O error", kFull, ENOSPC},
      {SQLITE_CONSTRAINT_UNIQUE, "UNIQUE constraint failed: prescriptions.number",
       "UNIQUE constraint failed: prescriptions.number"},
      {SQLITE_CONSTRAINT_FOREIGNKEY, "FOREIGN KEY constraint failed", "FOREIGN KEY constraint failed"},
      {SQLITE_ERROR, "no such table: certificates", "no such table: certificates"},
      // The errno says a full disk only for an I/O error.
      {SQLITE_ERROR, "no such table: certificates", "no such table: certificates", ENOSPC},
      {SQLITE_RANGE, "column index out of range", "column index out of range"},
  };
  for (const Case& c : cases) {
    // Streaming the code and errno identifies the failing case, since the loop otherwise gives no
    // hint which entry broke.
    EXPECT_EQ(database_failure_text(c.code, c.sqlite_text, c.system_error), c.expected)
        << c.code << " " << c.system_error;
  }
}

// The connection's own failures come out through db_error the same way.
TEST(DatabaseFailureText, ReachesTheCommandsThroughTheStatements) {
  testing::TempDir dir;
  const std::string path = (dir.path() / "x.db").string();
  sqlite3* writer = nullptr;
  // The writer creates the file and the table. The reader then opens the same file read-only, so
  // its inserts fail with a read-only code.
  ASSERT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
  ASSERT_TRUE(exec_batch(writer, "CREATE TABLE t (a)"));

  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  {
    // Both ways of running SQL, a prepared statement's run and exec_batch, must carry the same
    // French text.
    auto insert = Statement::prepare(reader, "INSERT INTO t VALUES (1)");
    ASSERT_TRUE(insert);
    auto written = insert->run();
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().message, kReadOnly);
  }
  auto batch = exec_batch(reader, "INSERT INTO t VALUES (2)");
  ASSERT_FALSE(batch);
  EXPECT_EQ(batch.error().message, kReadOnly);

  // Locked by a write transaction of another connection.
  ASSERT_TRUE(exec_batch(writer, "BEGIN IMMEDIATE"));
  // While the writer holds BEGIN IMMEDIATE, this third connection's own BEGIN IMMEDIATE is refused
  // with a busy code, which maps to the other-program sentence.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  auto busy = exec_batch(other, "BEGIN IMMEDIATE");
  ASSERT_FALSE(busy);
  EXPECT_EQ(busy.error().message, kBusy);
  // Rolling back releases the write lock, so the writer can go on to the next step.
  ASSERT_TRUE(exec_batch(writer, "ROLLBACK"));

  // A table dropped while a statement of the same connection still reads it.
  ASSERT_TRUE(exec_batch(writer, "INSERT INTO t VALUES (1), (2)"));
  {
    // The stepped SELECT keeps the table in use on the writer's own connection. DROP TABLE there
    // therefore fails with a locked code rather than busy.
    auto reading = Statement::prepare(writer, "SELECT a FROM t");
    ASSERT_TRUE(reading);
    ASSERT_TRUE(reading->step());
    auto dropped = exec_batch(writer, "DROP TABLE t");
    ASSERT_FALSE(dropped);
    EXPECT_EQ(dropped.error().message, kLocked);
  }

  // A failure outside the mapped codes keeps SQLite's own text unchanged.
  auto missing = exec_batch(other, "SELECT * FROM nowhere");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message, "no such table: nowhere");
  // The statements above were destroyed at the ends of their blocks, so no prepared statement
  // remains on a connection when it closes.
  sqlite3_close(other);
  sqlite3_close(reader);
  sqlite3_close(writer);
}

// The errno behind an I/O error reaches the text, through a statement and a
// batch alike.
TEST(DatabaseFailureText, AnIoErrorOfAFullDiskReadsAsAFullDisk) {
  testing::TempDir dir;
  const std::string path = (dir.path() / "x.db").string();
  sqlite3* conn = nullptr;
  // Expecting the full-disk text below means SQLite must report ENOSPC or EDQUOT as the errno for
  // these writes. Only those two turn an I/O error into that text.
  ASSERT_EQ(sqlite3_open_v2(path.c_str(), &conn, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            testing::disk_full_vfs()->zName),
            SQLITE_OK);
  // The table is created before the guard, so only the inserts meet the failing writes.
  ASSERT_TRUE(exec_batch(conn, "CREATE TABLE t (a)"));
  {
    testing::FileWritesFail full;  // the writes fail with an I/O error
    auto batch = exec_batch(conn, "INSERT INTO t VALUES (1)");
    ASSERT_FALSE(batch);
    EXPECT_EQ(batch.error().message, kFull);
    // Preparing succeeds under the guard, and only running the statement fails.
    auto insert = Statement::prepare(conn, "INSERT INTO t VALUES (2)");
    ASSERT_TRUE(insert);
    auto written = insert->run();
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().message, kFull);
  }
  sqlite3_close(conn);
}

}  // namespace
}  // namespace velmora
