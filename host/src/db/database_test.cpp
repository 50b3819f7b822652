#include "db/database.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "db/schema.h"
#include "db/seed.h"
#include "db/statement.h"
#include "testing/read_only_opens.h"
#include "testing/test_support.h"

namespace velmora {
namespace {

using testing::TempDir;

// The first column of the first row as an integer; a statement that fails to prepare is recorded
// as a test failure (the test goes on) and gives -1.
int64_t scalar(sqlite3* conn, const char* sql) {
  auto stmt = Statement::prepare(conn, sql);
  EXPECT_TRUE(stmt.has_value()) << sql;
  if (!stmt) return -1;
  auto row = stmt->step();
  EXPECT_TRUE(row.has_value() && *row) << sql;
  return stmt->int64(0);
}

// Gives "?" when the statement can't be prepared or yields no row, so the comparison that uses it
// fails with a readable value rather than stopping the test.
std::string text_of(sqlite3* conn, const char* sql) {
  auto stmt = Statement::prepare(conn, sql);
  if (!stmt || !stmt->step().value_or(false)) return "?";
  return stmt->text(0);
}

// Every schema object's type, name and SQL, ordered by name, so two starts give equal text only
// when no table or index was added, dropped or redefined.
std::string schema_of(sqlite3* conn) {
  std::string all;
  auto stmt = Statement::prepare(conn, "SELECT type, name, sql FROM sqlite_master ORDER BY name");
  while (stmt && stmt->step().value_or(false)) {
    all += stmt->text(0) + " " + stmt->text(1) + " " + stmt->text(2) + "\n";
  }
  return all;
}

// Read in binary mode so that comparisons are byte for byte; a file that can't be opened reads as
// an empty string.
std::string file_content(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(OpenDatabase, FirstStartCreatesFoldersFileAndSchema) {
  TempDir tmp;
  // Two levels under the temporary folder, so `create_private_folders` must also make the missing
  // parent "share".
  const auto data_dir = tmp.path() / "share" / "com.velmora.app";
  auto db = open_database(data_dir);
  ASSERT_TRUE(db.has_value()) << db.error().message;
  DbState& state = **db;

  EXPECT_EQ(state.db_path, data_dir / "tressolane.db");
  EXPECT_EQ(state.backup_dir, data_dir / "backups");
  // The mask 077 checks that neither group nor others have any bit on each folder, the made parent
  // included.
  for (const auto& folder : {tmp.path() / "share", data_dir, state.backup_dir}) {
    struct stat st{};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0) << folder;
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u) << folder << " is open to others";
  }
  EXPECT_TRUE(std::filesystem::is_regular_file(state.db_path));

  sqlite3* conn = state.conn;
  EXPECT_EQ(text_of(conn, "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(scalar(conn, "PRAGMA synchronous"), 2);  // FULL: a commit is on disk when acknowledged
  EXPECT_EQ(scalar(conn, "PRAGMA foreign_keys"), 1);
  EXPECT_EQ(scalar(conn, "PRAGMA busy_timeout"), 5000);
  // Tables and indexes alike: each name must appear exactly once in sqlite_master.
  for (const char* name :
       {"patients", "medications", "prescriptions", "prescription_items", "certificates",
        "settings", "document_counters", "idx_medications_name", "idx_medications_dci",
        "idx_prescriptions_patient_date", "idx_items_prescription",
        "idx_certificates_patient_date", "idx_patients_legacy_id",
        "idx_patients_clinical_record", "idx_patients_name"}) {
    auto stmt = Statement::prepare(conn, "SELECT COUNT(*) FROM sqlite_master WHERE name = ?1");
    stmt->bind(1, name);
    ASSERT_TRUE(stmt->step().value_or(false));
    EXPECT_EQ(stmt->int64(0), 1) << name;
  }
}

TEST(OpenDatabase, ForeignKeysAreEnforced) {
  TempDir tmp;
  auto db = testing::open_test_database(tmp.path());
  sqlite3* conn = db->conn;
  // The fresh tables give the patient id 1 and the prescription id 1, which the later rows refer
  // to.
  ASSERT_TRUE(exec_batch(conn,
                         "INSERT INTO patients (first_name, last_name, created_at, updated_at) "
                         "VALUES ('A', 'B', 'x', 'x');"
                         "INSERT INTO prescriptions (number, patient_id, date, created_at, "
                         "updated_at) VALUES ('ORD-2025-0001', 1, '2025-01-01', 'x', 'x');"
                         "INSERT INTO prescription_items (prescription_id, medication_name) "
                         "VALUES (1, 'M');"));
  // Patient 99 does not exist, so the foreign key refuses the row.
  auto orphan = exec_batch(conn,
                           "INSERT INTO prescriptions (number, patient_id, date, created_at, "
                           "updated_at) VALUES ('ORD-2025-0002', 99, '2025-01-01', 'x', 'x')");
  EXPECT_FALSE(orphan.has_value());
  // A patient that still has a prescription can't be deleted; deleting the prescription instead
  // must take its item with it, as the count of 0 checks.
  EXPECT_FALSE(exec_batch(conn, "DELETE FROM patients WHERE id = 1").has_value());
  ASSERT_TRUE(exec_batch(conn, "DELETE FROM prescriptions WHERE id = 1"));
  EXPECT_EQ(scalar(conn, "SELECT COUNT(*) FROM prescription_items"), 0);
}

TEST(OpenDatabase, SecondStartAddsNothing) {
  TempDir tmp;
  std::string schema;
  int64_t medications = 0;
  {
    auto first = testing::open_test_database(tmp.path());
    schema = schema_of(first->conn);
    medications = scalar(first->conn, "SELECT COUNT(*) FROM medications");
    sqlite3_close_v2(first->conn);
  }
  auto second = testing::open_test_database(tmp.path());
  // Equal schema text and an equal medication count show that the schema batch, the migrations and
  // the seed add nothing to a file that already holds them.
  EXPECT_EQ(schema_of(second->conn), schema);
  EXPECT_EQ(scalar(second->conn, "SELECT COUNT(*) FROM medications"), medications);
}

// A second program in the middle of a long write (an import) holds the write
// lock of a filled database: a start only reads there, so it goes through.
TEST(OpenDatabase, StartsWhileAnotherProgramWrites) {
  TempDir tmp;
  {
    auto first = testing::open_test_database(tmp.path());
    sqlite3_close_v2(first->conn);
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((tmp.path() / "tressolane.db").c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock and keeps it until the COMMIT below, so the start runs
  // while another connection holds it.
  ASSERT_TRUE(exec_batch(other, "BEGIN IMMEDIATE; INSERT INTO patients (first_name, last_name, "
                                "created_at, updated_at) VALUES ('A', 'B', 'c', 'u')"));
  auto db = open_database(tmp.path());
  ASSERT_TRUE(db.has_value()) << db.error().message;
  // The seeded catalogue's row count, the same figure the close test checks on the copied file.
  EXPECT_EQ(scalar((*db)->conn, "SELECT COUNT(*) FROM medications"), 3345);
  ASSERT_TRUE(exec_batch(other, "COMMIT"));
  sqlite3_close(other);
  sqlite3_close_v2((*db)->conn);
}

TEST(OpenDatabase, FailureTexts) {
  {
    SCOPED_TRACE("backups is a plain file");
    TempDir tmp;
    // mkdir meets EEXIST, stat finds a regular file, so `make_folder` reports ENOTDIR's text
    // instead of "File exists".
    std::ofstream(tmp.path() / "backups") << "x";
    auto db = open_database(tmp.path());
    ASSERT_FALSE(db.has_value());
    EXPECT_EQ(db.error().message, "Not a directory");
  }
  {
    SCOPED_TRACE("the data folder is a plain file");
    TempDir tmp;
    std::ofstream(tmp.path() / "data") << "x";
    // `create_private_folders` fails at "data" itself, the same way: it exists, but is not a
    // folder.
    auto db = open_database(tmp.path() / "data" / "inner");
    ASSERT_FALSE(db.has_value());
    EXPECT_EQ(db.error().message, "Not a directory");
  }
  {
    SCOPED_TRACE("the file is not a database");
    TempDir tmp;
    const std::string junk(8192, 'j');
    std::ofstream(tmp.path() / "tressolane.db", std::ios::binary) << junk;
    auto db = open_database(tmp.path());
    ASSERT_FALSE(db.has_value());
    EXPECT_EQ(db.error().message,
              "La base de données est endommagée ou n'est pas une base de données.");
    // The refused file is left byte for byte as it was.
    EXPECT_EQ(file_content(tmp.path() / "tressolane.db"), junk);
  }
  {
    SCOPED_TRACE("the database path is a folder");
    TempDir tmp;
    std::filesystem::create_directory(tmp.path() / "tressolane.db");
    auto db = open_database(tmp.path());
    ASSERT_FALSE(db.has_value());
    // Only the lead-in is fixed; the rest is SQLite's own text for the failed open.
    EXPECT_TRUE(db.error().message.starts_with("Ouverture de la base impossible : "))
        << db.error().message;
  }
}

// tressolane.db as a link to a disk that is not plugged in: the folder the
// link leads to is there (an empty mount point), the file is not.
TEST(OpenDatabase, ADatabaseBehindALinkIsNeverCreated) {
  TempDir tmp;
  const auto data_dir = tmp.path() / "data";
  const auto disk = tmp.path() / "disk";
  std::filesystem::create_directories(data_dir);
  std::filesystem::create_directories(disk);
  // The link points at a file that does not exist inside a folder that does, as on an empty mount
  // point.
  std::filesystem::create_symlink(disk / "tressolane.db", data_dir / "tressolane.db");

  auto db = open_database(data_dir);
  ASSERT_FALSE(db.has_value());
  EXPECT_EQ(db.error().message, "Le fichier de la base de données " +
                                    (data_dir / "tressolane.db").string() +
                                    " est introuvable : le disque qui le contient est-il branché ?");
  // The early check in `open_database` refuses before anything is made: nothing appears on the
  // disk, no log appears beside the link, and even the backups folder is not created.
  EXPECT_TRUE(db.error().data_untouched);
  EXPECT_TRUE(std::filesystem::is_empty(disk));
  EXPECT_FALSE(std::filesystem::exists(data_dir / "tressolane.db-wal"));
  EXPECT_FALSE(std::filesystem::exists(data_dir / "backups"));

  {
    SCOPED_TRACE("the disk plugged in again");
    // Making the database on the disk itself stands for plugging it in; `close_database` folds the
    // log so the file alone holds the patient that the link then finds.
    auto made = testing::open_test_database(disk);
    ASSERT_TRUE(exec_batch(made->conn, "INSERT INTO patients (first_name, last_name, created_at, "
                                       "updated_at) VALUES ('A', 'B', 'c', 'u')"));
    ASSERT_TRUE(close_database(*made));
    auto linked = open_database(data_dir);
    ASSERT_TRUE(linked.has_value()) << linked.error().message;
    EXPECT_EQ(scalar((*linked)->conn, "SELECT COUNT(*) FROM patients"), 1);
  }
}

TEST(OpenDatabase, ABackupsLinkThatLeadsNowhereOrToAFileLetsTheProgramStart) {
  struct Case {
    const char* name;
    const char* target;  // under the temporary folder
    bool target_is_file;
  } cases[] = {
      {"a disk not plugged in", "disk/backups", false},
      {"a file", "notes.txt", true},
  };
  // One case's target is a folder that doesn't exist, the other's a plain file; in both the start
  // must succeed and leave the link as it is.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir tmp;
    const auto data_dir = tmp.path() / "data";
    std::filesystem::create_directories(data_dir);
    std::filesystem::create_directories(tmp.path() / "disk");
    if (c.target_is_file) std::ofstream(tmp.path() / c.target) << "x";
    std::filesystem::create_symlink(tmp.path() / c.target, data_dir / "backups");

    auto db = open_database(data_dir);
    ASSERT_TRUE(db.has_value()) << db.error().message;
    EXPECT_TRUE(std::filesystem::is_symlink(data_dir / "backups"));
    // For the missing folder, `exists` must stay false: the backups folder is never created
    // through the link.
    EXPECT_EQ(std::filesystem::exists(tmp.path() / c.target), c.target_is_file)
        << "nothing is made through the link";
  }
}

TEST(OpenDatabase, AFileThatOpensOnlyForReadingIsRetriedOnceThenRefused) {
  TempDir tmp;
  {
    // The database is made and closed first, so each start below meets an existing file.
    auto first = testing::open_test_database(tmp.path());
    ASSERT_TRUE(close_database(*first));
  }
  {
    SCOPED_TRACE("a refusal that passes");
    // With a count of 1 the start still ends writable; `remaining()` reaching 0 shows the count
    // was used, matching the single retry in `open_writable`.
    testing::ReadOnlyOpens read_only(1);
    auto db = open_database(tmp.path());
    ASSERT_TRUE(db.has_value()) << db.error().message;
    EXPECT_EQ(read_only.remaining(), 0);
    EXPECT_EQ(sqlite3_db_readonly((*db)->conn, "main"), 0);
    EXPECT_TRUE(exec_batch((*db)->conn, "INSERT INTO patients (first_name, last_name, created_at, "
                                        "updated_at) VALUES ('A', 'B', 'c', 'u')"));
    ASSERT_TRUE(close_database(**db));
  }
  {
    SCOPED_TRACE("a refusal that stays");
    // With 2, the first attempt and its only retry both meet the read-only case; the start stops
    // there, before any step could write, hence `data_untouched`.
    testing::ReadOnlyOpens read_only(2);
    auto db = open_database(tmp.path());
    ASSERT_FALSE(db.has_value());
    EXPECT_EQ(db.error().message,
              "Le fichier de la base de données " + (tmp.path() / "tressolane.db").string() +
                  " ne s'ouvre qu'en lecture seule : rien de ce que vous saisiriez ne serait "
                  "enregistré. Vérifiez que ce fichier vous appartient et que le disque qui le "
                  "contient accepte l'écriture.");
    EXPECT_TRUE(db.error().data_untouched);
  }
}

// A connection of another program that stops without folding its log back,
// as a process killed or a copy taken while it runs leaves one.
void write_and_leave_the_log(const std::filesystem::path& db_path, const char* sql) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db_path.c_str(), &other), SQLITE_OK);
  ASSERT_TRUE(exec_batch(other, sql));
  // Skipping the checkpoint on close keeps the written pages in the -wal file instead of folding
  // them into the file, so the next start meets a log it did not write.
  sqlite3_db_config(other, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close(other);
}

TEST(OpenDatabase, AFailedStartLeavesTheFileAndItsLogAsTheyWere) {
  TempDir tmp;
  const auto db_path = tmp.path() / "tressolane.db";
  const auto wal_path = tmp.path() / "tressolane.db-wal";
  {
    auto first = testing::open_test_database(tmp.path());
    ASSERT_TRUE(close_database(*first));
  }
  // Two patients sharing a legacy id: only a file written before the unique
  // index existed holds them, and the start then stops at the migrations.
  write_and_leave_the_log(db_path,
                          "DROP INDEX idx_patients_legacy_id;"
                          "INSERT INTO patients (first_name, last_name, created_at, updated_at, "
                          "legacy_id) VALUES ('A', 'B', 'c', 'u', '7'), ('C', 'D', 'c', 'u', '7')");
  const std::string file_before = file_content(db_path);
  const std::string log_before = file_content(wal_path);
  // An empty log would make the comparison below prove nothing.
  ASSERT_FALSE(log_before.empty());

  auto db = open_database(tmp.path());
  ASSERT_FALSE(db.has_value());
  EXPECT_TRUE(db.error().message.starts_with("Migration de la base impossible : "))
      << db.error().message;
  // The start stops before any commit, and its connection closes without a checkpoint, so both the
  // file and the log compare equal to their bytes before.
  EXPECT_TRUE(db.error().data_untouched);
  EXPECT_EQ(file_content(db_path), file_before);
  EXPECT_EQ(file_content(wal_path), log_before);
}

TEST(OpenDatabase, AFailedStartThatWroteSaysSo) {
  TempDir tmp;
  const auto db_path = tmp.path() / "tressolane.db";
  {
    auto first = testing::open_test_database(tmp.path());
    ASSERT_TRUE(close_database(*first));
  }
  // The start builds the list's indexes before it meets the shared ids.
  write_and_leave_the_log(db_path,
                          "DROP INDEX idx_patients_legacy_id; DROP INDEX idx_patients_name;"
                          "INSERT INTO patients (first_name, last_name, created_at, updated_at, "
                          "legacy_id) VALUES ('A', 'B', 'c', 'u', '7'), ('C', 'D', 'c', 'u', '7')");
  auto db = open_database(tmp.path());
  ASSERT_FALSE(db.has_value());
  // Once one commit has been counted by the commit hook, the failure reports that the data was
  // touched, even though the start failed.
  EXPECT_FALSE(db.error().data_untouched);
}

TEST(OpenDatabase, AFileOfANewerProgramIsRefusedUntouched) {
  TempDir tmp;
  const auto db_path = tmp.path() / "tressolane.db";
  {
    auto first = testing::open_test_database(tmp.path());
    const std::string newer = "PRAGMA user_version = " + std::to_string(kSchemaVersion + 1);
    ASSERT_TRUE(exec_batch(first->conn, newer.c_str()));
    ASSERT_TRUE(close_database(*first));
  }
  const std::string before = file_content(db_path);
  auto db = open_database(tmp.path());
  ASSERT_FALSE(db.has_value());
  EXPECT_EQ(db.error().message, kNewerDatabaseText);
  EXPECT_TRUE(db.error().data_untouched);
  EXPECT_EQ(file_content(db_path), before);
  // The read lays down no log that survives: `open_database` removes an empty -wal it finds after
  // a failed start that wrote nothing, when none was there before.
  EXPECT_FALSE(std::filesystem::exists(tmp.path() / "tressolane.db-wal"));
}

TEST(OpenDatabase, StampsTheLayoutOnNewAndOlderFiles) {
  TempDir tmp;
  {
    auto first = testing::open_test_database(tmp.path());
    EXPECT_EQ(scalar(first->conn, "PRAGMA user_version"), kSchemaVersion);
    // Every file written before the stamp existed reads as 0.
    ASSERT_TRUE(exec_batch(first->conn, "PRAGMA user_version = 0"));
    ASSERT_TRUE(close_database(*first));
  }
  auto again = testing::open_test_database(tmp.path());
  EXPECT_EQ(scalar(again->conn, "PRAGMA user_version"), kSchemaVersion);
}

// A file written before searched texts were stored composed: its rows are
// rewritten once, at the start that stamps it; texts already composed keep
// their bytes, and texts that are not searched are left as they are.
TEST(OpenDatabase, AnOlderFileHasItsSearchedTextsComposedOnce) {
  TempDir tmp;
  const std::string decomposed = "He\xCC\x81le\xCC\x80ne";
  const std::string composed = "Hélène";
  {
    auto first = testing::open_test_database(tmp.path());
    {
      auto insert = Statement::prepare(
          first->conn,
          "INSERT INTO patients (first_name, last_name, phone, notes, created_at, updated_at) "
          "VALUES (?1, ?2, '71 000 000', ?1, 'c', 'u')");
      // ?1 goes to both first_name and notes, so one value shows the difference between a searched
      // and an unsearched column; last_name starts composed and must keep its bytes.
      insert->bind(1, decomposed).bind(2, composed);
      ASSERT_TRUE(insert->run());
      auto medication = Statement::prepare(
          first->conn, "UPDATE medications SET name = ?1, dci = ?1 WHERE id = 1");
      medication->bind(1, "CAFE\xCC\x81INE");
      ASSERT_TRUE(medication->run());
    }
    // Version 0 marks the file as older than the stamp, which makes the next start compose its
    // searched texts.
    ASSERT_TRUE(exec_batch(first->conn, "PRAGMA user_version = 0"));
    ASSERT_TRUE(close_database(*first));
  }
  auto db = testing::open_test_database(tmp.path());
  sqlite3* conn = db->conn;
  EXPECT_EQ(text_of(conn, "SELECT first_name FROM patients"), composed);
  EXPECT_EQ(text_of(conn, "SELECT last_name FROM patients"), composed);
  EXPECT_EQ(text_of(conn, "SELECT notes FROM patients"), decomposed);  // not searched
  EXPECT_EQ(text_of(conn, "SELECT name || '|' || dci FROM medications WHERE id = 1"),
            "CAFÉINE|CAFÉINE");
  EXPECT_EQ(scalar(conn, "PRAGMA user_version"), kSchemaVersion);

  // Once stamped, the start rewrites nothing more.
  {
    // A decomposed value written after stamping must survive the next start, so the rewrite
    // depends on the version, not on the text it finds.
    auto write_back = Statement::prepare(conn, "UPDATE patients SET first_name = ?1");
    write_back->bind(1, decomposed);
    ASSERT_TRUE(write_back->run());
  }
  ASSERT_TRUE(close_database(*db));
  auto again = testing::open_test_database(tmp.path());
  EXPECT_EQ(text_of(again->conn, "SELECT first_name FROM patients"), decomposed);
}

// A file of the layout before the keys: its rows written without them, and
// the documents' single-column indexes. The start folds every stored text
// once, drops those indexes, and the lists find the rows without regard to
// case or accents.
TEST(OpenDatabase, AnOlderFileHasItsSearchedTextsFoldedOnce) {
  TempDir tmp;
  {
    auto first = testing::open_test_database(tmp.path());
    // Cleared keys, the four single-column document indexes and version 1 together make the file
    // look like the layout before the keys existed.
    ASSERT_TRUE(exec_batch(
        first->conn,
        "INSERT INTO patients (first_name, last_name, phone, clinical_record, created_at, "
        "updated_at) VALUES ('Élodie', 'LEFÈVRE', NULL, 'A-Œ1', 'c', 'u');"
        "INSERT INTO certificates (number, patient_id, kind, date, reason, created_at, "
        "updated_at) VALUES ('CERT-2026-0001', 1, 'presence', '2026-03-01', 'Cœur', 'c', 'u');"
        "UPDATE medications SET name = 'CAFÉINE', name_key = NULL WHERE id = 1;"
        "UPDATE patients SET first_name_key = NULL, last_name_key = NULL,"
        " clinical_record_key = NULL;"
        "CREATE INDEX idx_prescriptions_patient ON prescriptions(patient_id);"
        "CREATE INDEX idx_prescriptions_date ON prescriptions(date);"
        "CREATE INDEX idx_certificates_patient ON certificates(patient_id);"
        "CREATE INDEX idx_certificates_date ON certificates(date);"
        "PRAGMA user_version = 1;"));
    ASSERT_TRUE(close_database(*first));
  }
  auto db = testing::open_test_database(tmp.path());
  sqlite3* conn = db->conn;
  // A NULL phone keeps a NULL key; the other texts come back folded to lower case without accents.
  EXPECT_EQ(text_of(conn, "SELECT first_name_key || '|' || last_name_key || '|' || "
                          "COALESCE(phone_key, 'NULL') || '|' || clinical_record_key "
                          "FROM patients"),
            "elodie|lefevre|NULL|a-oe1");
  EXPECT_EQ(text_of(conn, "SELECT reason_key FROM certificates"), "coeur");
  EXPECT_EQ(text_of(conn, "SELECT name_key FROM medications WHERE id = 1"), "cafeine");
  EXPECT_EQ(scalar(conn, "SELECT COUNT(*) FROM sqlite_master WHERE name IN "
                         "('idx_prescriptions_patient', 'idx_prescriptions_date', "
                         "'idx_certificates_patient', 'idx_certificates_date')"),
            0);
  EXPECT_EQ(scalar(conn, "PRAGMA user_version"), kSchemaVersion);
  // The query gives the last name before the first, unaccented and in lower case, and must still
  // find the one patient through the folded keys.
  Json found = testing::call_ok(*db, "list_patients", R"({"query":"lefevre elodie"})");
  EXPECT_EQ(found["total"], 1);
}

// After the clean close the file alone holds every row: the log is folded
// back and its companions are gone, so a copy of the file misses nothing.
TEST(CloseDatabase, TheFileAloneHoldsEverySavedRow) {
  TempDir tmp;
  auto db = testing::open_test_database(tmp.path());
  ASSERT_TRUE(exec_batch(db->conn,
                         "INSERT INTO patients (first_name, last_name, created_at, updated_at) "
                         "VALUES ('Amel', 'Trabelsi', 'c', 'u')"));
  // While the connection is open the written row sits in the -wal file.
  ASSERT_TRUE(std::filesystem::exists(tmp.path() / "tressolane.db-wal"));
  ASSERT_TRUE(close_database(*db));
  EXPECT_EQ(db->conn, nullptr);
  EXPECT_FALSE(std::filesystem::exists(tmp.path() / "tressolane.db-wal"));
  EXPECT_FALSE(std::filesystem::exists(tmp.path() / "tressolane.db-shm"));

  const auto copy = tmp.path() / "copy.db";
  // Only the main file is copied and then opened read-only, so the copy finds the patient and the
  // catalogue only if the close folded every page into it.
  std::filesystem::copy_file(tmp.path() / "tressolane.db", copy);
  sqlite3* conn = nullptr;
  ASSERT_EQ(sqlite3_open_v2(copy.c_str(), &conn, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  EXPECT_EQ(text_of(conn, "SELECT first_name || ' ' || last_name FROM patients"), "Amel Trabelsi");
  EXPECT_EQ(scalar(conn, "SELECT COUNT(*) FROM medications"), 3345);
  sqlite3_close(conn);
}

TEST(InitDatabase, ResolvesTheDataFolderWhenTheHandleHasNone) {
  TempDir tmp;
  const char* old = std::getenv("XDG_DATA_HOME");
  std::string saved = old ? old : "";
  // Pointing XDG_DATA_HOME at the temporary folder keeps the resolved folder inside it.
  setenv("XDG_DATA_HOME", tmp.path().c_str(), 1);
  auto db = init_database(AppHandle{});
  // The old value is put back, or the variable removed, before any assertion can end the test
  // early.
  if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1); else unsetenv("XDG_DATA_HOME");
  ASSERT_TRUE(db.has_value()) << db.error().message;
  // The resolved folder is XDG_DATA_HOME followed by the program's own folder name.
  EXPECT_EQ((*db)->db_path, tmp.path() / "com.velmora.app" / "tressolane.db");
}

}  // namespace
}  // namespace velmora
