/*
 * Tests the migrations through the database open, which runs them. `write_older_database` writes a
 * file holding only the older patients table plus any extra SQL; `testing::open_test_database` or
 * `open_database` then opens and migrates it. The tests cover several things: added columns
 * landing at the end in the listed order, a new and a migrated file matching, "Ancien dossier :"
 * numbers moving out of the notes, duplicated legacy ids stopping the start without touching rows,
 * and the indexes each path builds.
 */
#include "db/schema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "db/database.h"
#include "db/statement.h"
#include "testing/test_support.h"

namespace velmora {
namespace {

using testing::TempDir;

// The patients table as an earlier layout made it: no legacy_id, no
// clinical_record, old file numbers kept in the notes.
constexpr const char* kOlderDatabase = R"sql(
CREATE TABLE patients (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  first_name TEXT NOT NULL,
  last_name TEXT NOT NULL,
  birth_date TEXT,
  sex TEXT,
  phone TEXT,
  email TEXT,
  address TEXT,
  insurance TEXT,
  allergies TEXT,
  notes TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
)sql";

// Writes data_dir/tressolane.db with a plain connection, so nothing migrates it yet, then closes
// it before the test opens the database. ASSERT macros in this void helper only return from it,
// leaving the test to fail later.
void write_older_database(const std::filesystem::path& data_dir, const std::string& extra_sql) {
  std::filesystem::create_directories(data_dir);
  sqlite3* conn = nullptr;
  ASSERT_EQ(sqlite3_open((data_dir / "tressolane.db").c_str(), &conn), SQLITE_OK);
  ASSERT_TRUE(exec_batch(conn, kOlderDatabase));
  ASSERT_TRUE(exec_batch(conn, extra_sql.c_str()));
  sqlite3_close(conn);
}

// Ordered by cid so that callers compare column order, not just membership; a failed prepare or
// step gives a shorter or empty list instead of an error.
std::vector<std::string> patient_columns(sqlite3* conn) {
  std::vector<std::string> names;
  auto s = Statement::prepare(conn, "SELECT name FROM pragma_table_info('patients') ORDER BY cid");
  while (s && s->step().value_or(false)) names.push_back(s->text(0));
  return names;
}

// Expected: the thirteen first-layout columns, then the six patients entries of kAddedColumns in
// their listed order, plus all three patient indexes.
TEST(Migrations, OlderPatientsTableGetsItsColumnsAtTheEndAndItsIndexes) {
  TempDir tmp;
  write_older_database(tmp.path(), "");
  auto db = testing::open_test_database(tmp.path());
  const std::vector<std::string> expected = {
      "id",        "first_name", "last_name", "birth_date", "sex",        "phone",
      "email",     "address",    "insurance", "allergies",  "notes",      "created_at",
      "updated_at", "legacy_id", "clinical_record", "first_name_key", "last_name_key",
      "phone_key", "clinical_record_key"};
  EXPECT_EQ(patient_columns(db->conn), expected);
  for (const char* index :
       {"idx_patients_legacy_id", "idx_patients_clinical_record", "idx_patients_name"}) {
    auto s = Statement::prepare(db->conn, "SELECT COUNT(*) FROM sqlite_master WHERE name = ?1");
    s->bind(1, index);
    ASSERT_TRUE(s->step().value_or(false));
    EXPECT_EQ(s->int64(0), 1) << index;
  }
}

// The columns of each table in the first layout, as files written then still
// hold them. History: this never changes, a later column goes to
// kAddedColumns and gets its migration step.
const std::map<std::string, std::set<std::string>> kFirstLayout = {
    {"patients",
     {"id", "first_name", "last_name", "birth_date", "sex", "phone", "email", "address",
      "insurance", "allergies", "notes", "created_at", "updated_at"}},
    {"medications",
     {"id", "code", "name", "dci", "category", "price", "ref_price", "ap", "is_custom",
      "created_at"}},
    {"prescriptions",
     {"id", "number", "patient_id", "date", "diagnosis", "notes", "status", "doctor_snapshot",
      "created_at", "updated_at"}},
    {"prescription_items",
     {"id", "prescription_id", "medication_id", "medication_name", "dci", "dosage", "posology",
      "duration", "quantity", "instructions", "sort_order"}},
    {"certificates",
     {"id", "number", "patient_id", "kind", "date", "start_date", "end_date", "days", "reason",
      "notes", "doctor_snapshot", "created_at", "updated_at"}},
    {"settings", {"key", "value"}},
};

// Tables that a later layout added whole, with their columns: the schema's
// CREATE TABLE IF NOT EXISTS makes them in an older file as in a new one.
const std::map<std::string, std::set<std::string>> kLaterTables = {
    {"document_counters", {"prefix", "counter"}},
    {"import_bases",
     {"patient_id", "clinical_record", "first_name", "last_name", "birth_date", "sex", "phone",
      "email", "address"}},
};

// On a new file, each column must be in kFirstLayout or kLaterTables, or have a kAddedColumns
// entry with the same declared type. sqlite_sequence is skipped because AUTOINCREMENT makes it and
// it is no table of the schema.
TEST(Migrations, EveryColumnIsInTheFirstLayoutOrAddedByAStep) {
  TempDir tmp;
  auto db = testing::open_test_database(tmp.path());
  auto tables = Statement::prepare(
      db->conn,
      "SELECT m.name, p.name, p.type FROM sqlite_master m, pragma_table_info(m.name) p "
      "WHERE m.type = 'table' AND m.name <> 'sqlite_sequence' ORDER BY m.name, p.cid");
  ASSERT_TRUE(tables);
  std::set<std::pair<std::string, std::string>> added_seen;
  while (tables->step().value_or(false)) {
    const std::string table = tables->text(0), column = tables->text(1);
    if (const auto later = kLaterTables.find(table); later != kLaterTables.end()) {
      EXPECT_TRUE(later->second.contains(column)) << table << "." << column;
      continue;
    }
    const auto first = kFirstLayout.find(table);
    // A table listed in neither map stops the test here, so a table added whole must also be
    // listed in kLaterTables.
    ASSERT_NE(first, kFirstLayout.end()) << table << " is missing from the first layout";
    if (first->second.contains(column)) continue;
    const auto* step = std::find_if(std::begin(kAddedColumns), std::end(kAddedColumns),
                                    [&](const AddedColumn& a) {
                                      return a.table == table && a.column == column;
                                    });
    ASSERT_NE(step, std::end(kAddedColumns)) << table << "." << column << " has no migration step";
    EXPECT_EQ(step->type, tables->text(2)) << table << "." << column;
    added_seen.emplace(table, column);
  }
  // added_seen is a set of (table, column) pairs, so it reaches the ten entries of kAddedColumns
  // only if every one exists in the file; one column missing leaves nine.
  EXPECT_EQ(added_seen.size(), std::size(kAddedColumns));
}

// Every table's columns in order, with their declarations, as "table: column
// type notnull default pk" lines.
std::vector<std::string> every_column(sqlite3* conn) {
  // One line per column keeps type, NOT NULL, default and primary key together, so any declaration
  // difference makes the lines differ.
  std::vector<std::string> lines;
  auto s = Statement::prepare(
      conn,
      "SELECT m.name || ': ' || p.name || ' ' || p.type || ' ' || p.\"notnull\" || ' ' || "
      "IFNULL(p.dflt_value, '-') || ' ' || p.pk FROM sqlite_master m, pragma_table_info(m.name) p "
      "WHERE m.type = 'table' ORDER BY m.name, p.cid");
  while (s && s->step().value_or(false)) lines.push_back(s->text(0));
  return lines;
}

// The non-empty check stops two failed reads, both empty, from comparing equal.
TEST(Migrations, ANewFileHoldsTheColumnsOfAMigratedOneInTheSameOrder) {
  TempDir fresh, older;
  write_older_database(older.path(), "");
  auto created = testing::open_test_database(fresh.path());
  auto migrated = testing::open_test_database(older.path());
  const std::vector<std::string> columns = every_column(created->conn);
  EXPECT_FALSE(columns.empty());
  EXPECT_EQ(columns, every_column(migrated->conn));
}

// Each case becomes one patient row, inserted in case order; after the open, the row's
// clinical_record and notes must equal the after values. For example, CRLF notes around "Ancien
// dossier : 0042" give "0042" and "Diabétique\nSuivi annuel".
TEST(Migrations, FileNumbersMoveOutOfTheNotes) {
  struct Case {
    const char* what;
    std::optional<std::string> record_before;
    std::optional<std::string> notes_before;
    std::optional<std::string> record_after;
    std::optional<std::string> notes_after;
  } cases[] = {
      {"marker between two lines, CRLF", std::nullopt,
       "Diabétique\r\nAncien dossier : 0042\r\nSuivi annuel", "0042", "Diabétique\nSuivi annuel"},
      {"marker alone", std::nullopt, "Ancien dossier : 17", "17", std::nullopt},
      {"empty file number counts as none", "", "Ancien dossier : 18\n", "18", std::nullopt},
      {"marker indented by spaces", std::nullopt, "  Ancien dossier :  A-5  \nvu", "A-5", "vu"},
      {"two marker lines: the first gives the value, both go", std::nullopt,
       "x\nAncien dossier : 7\ny\nAncien dossier : 9", "7", "x\ny"},
      {"lower-case marker", std::nullopt, "ancien dossier : 12", std::nullopt,
       "ancien dossier : 12"},
      {"marker inside a line", std::nullopt, "voir Ancien dossier : 12", std::nullopt,
       "voir Ancien dossier : 12"},
      {"marker with only spaces after it", std::nullopt, "Ancien dossier :   ", std::nullopt,
       "Ancien dossier :   "},
      {"first marker empty, later one not tried", std::nullopt,
       "Ancien dossier :\nAncien dossier : 5", std::nullopt, "Ancien dossier :\nAncien dossier : 5"},
      {"file number already set", "0001", "Ancien dossier : 99", "0001", "Ancien dossier : 99"},
      {"kept lines are unchanged, the whole trimmed", std::nullopt,
       "\n  a  \nAncien dossier : 3\n b \n\n", "3", "a  \n b"},
  };
  TempDir tmp;
  std::string inserts;
  // Builds an SQL literal: absent gives NULL, otherwise the text in single quotes with each quote
  // doubled, so O'Neil becomes 'O''Neil'.
  auto quote = [](const std::optional<std::string>& v) {
    if (!v) return std::string("NULL");
    std::string q = "'";
    for (char c : *v) {
      q += c;
      if (c == '\'') q += '\'';
    }
    return q + "'";
  };
  // The older layout has no clinical_record: rows that already carry one are
  // written after the columns exist.
  write_older_database(tmp.path(), "ALTER TABLE patients ADD COLUMN clinical_record TEXT;");
  // All inserts go into one batch in case order, so reading back ORDER BY id pairs each row with
  // its case.
  for (const Case& c : cases) {
    inserts += "INSERT INTO patients (first_name, last_name, created_at, updated_at, "
               "clinical_record, notes) VALUES ('P', 'Q', 'c', 'u', " +
               quote(c.record_before) + ", " + quote(c.notes_before) + ");";
  }
  {
    // A plain connection inserts the rows, so the migrations first see them at the open below.
    sqlite3* conn = nullptr;
    ASSERT_EQ(sqlite3_open((tmp.path() / "tressolane.db").c_str(), &conn), SQLITE_OK);
    ASSERT_TRUE(exec_batch(conn, inserts.c_str()));
    sqlite3_close(conn);
  }
  // This open runs the migrations on the rows just written.
  auto db = testing::open_test_database(tmp.path());
  auto rows = Statement::prepare(db->conn, "SELECT clinical_record, notes FROM patients ORDER BY id");
  ASSERT_TRUE(rows);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fewer rows than cases fails here instead of reading past the end.
    ASSERT_TRUE(rows->step().value_or(false));
    EXPECT_EQ(rows->optional_text(0), c.record_after);
    EXPECT_EQ(rows->optional_text(1), c.notes_after);
  }
  // A second start changes nothing more.
  auto again = run_migrations(db->conn);
  // The second run only has to succeed; the row values were already checked above.
  EXPECT_TRUE(again);
}

// Renders every row through quote(), with fields joined by "|" and rows by newlines. A NULL
// ("NULL") and an empty text ("''") then read differently, and any change to a value or to row
// order changes the string.
std::string all_rows(sqlite3* conn) {
  std::string rows;
  auto s = Statement::prepare(conn, "SELECT quote(id), quote(first_name), quote(last_name), "
                                    "quote(clinical_record), quote(notes), quote(legacy_id), "
                                    "quote(updated_at) FROM patients ORDER BY id");
  while (s && s->step().value_or(false)) {
    for (int i = 0; i < 7; ++i) rows += s->text(i) + (i < 6 ? "|" : "\n");
  }
  return rows;
}

// Patients that share a legacy id (a file written before the unique index):
// the start fails naming the shared ids, no row is changed or deleted, and the
// other indexes are built.
TEST(Migrations, DuplicateLegacyIdsStopTheStartAndChangeNoRow) {
  // Each legacy_ids entry inserts one patient; the message is the full text the open is expected
  // to fail with.
  struct Case {
    const char* what;
    std::vector<std::string> legacy_ids;  // one patient each; "" for NULL
    const char* message;
  };
  // Ids are named in text order, at most ten of them. In the second case, L2 is used once and goes
  // unnamed while L1 and L7 appear sorted. In the third, twelve shared ids give A01 to A10 and "et
  // 2 autres" (12 minus 10).
  const Case cases[] = {
      {"one id shared", {"L1", "L1", "", ""},
       "Migration de la base impossible : des patients partagent un même identifiant de "
       "l'ancien logiciel (L1)."},
      {"two ids, one of them three times", {"L7", "L1", "L7", "L1", "L7", "L2"},
       "Migration de la base impossible : des patients partagent un même identifiant de "
       "l'ancien logiciel (L1, L7)."},
      {"twelve ids shared",
       {"A01", "A01", "A02", "A02", "A03", "A03", "A04", "A04", "A05", "A05", "A06", "A06",
        "A07", "A07", "A08", "A08", "A09", "A09", "A10", "A10", "A11", "A11", "A12", "A12"},
       "Migration de la base impossible : des patients partagent un même identifiant de "
       "l'ancien logiciel (A01, A02, A03, A04, A05, A06, A07, A08, A09, A10 et 2 autres)."},
  };
  // Each case gets its own directory, so the files of earlier cases never meet.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir tmp;
    // The older file gets legacy_id and clinical_record first so rows can carry ids. Every row's
    // notes hold a marker, so if the number move ran, the before and after snapshots would differ.
    std::string inserts =
        "ALTER TABLE patients ADD COLUMN legacy_id TEXT;"
        "ALTER TABLE patients ADD COLUMN clinical_record TEXT;";
    for (const std::string& id : c.legacy_ids) {
      inserts += "INSERT INTO patients (first_name, last_name, created_at, updated_at, legacy_id, "
                 "notes) VALUES ('A', 'B', 'c', 'u', " +
                 (id.empty() ? std::string("NULL") : "'" + id + "'") +
                 ", 'Ancien dossier : 4');";
    }
    write_older_database(tmp.path(), inserts);
    sqlite3* conn = nullptr;
    ASSERT_EQ(sqlite3_open((tmp.path() / "tressolane.db").c_str(), &conn), SQLITE_OK);
    // Snapshot taken before any open, so it shows the rows as written.
    const std::string before = all_rows(conn);

    sqlite3_close(conn);

    // Both opens must fail with the same message: the unique index is never created, so the
    // duplicates are found again at each start.
    for (int start = 0; start < 2; ++start) {  // and again at the next start
      auto db = open_database(tmp.path());
      ASSERT_FALSE(db);
      EXPECT_EQ(db.error().message, c.message);
    }
    ASSERT_EQ(sqlite3_open((tmp.path() / "tressolane.db").c_str(), &conn), SQLITE_OK);
    EXPECT_EQ(all_rows(conn), before);
    // After the failures, only the unique legacy id index is absent; the clinical record and name
    // indexes exist.
    for (const auto& [index, built] : {std::pair{"idx_patients_legacy_id", false},
                                       std::pair{"idx_patients_clinical_record", true},
                                       std::pair{"idx_patients_name", true}}) {
      auto found = Statement::prepare(conn, "SELECT COUNT(*) FROM sqlite_master WHERE name = ?1");
      ASSERT_TRUE(found);
      found->bind(1, index);
      ASSERT_TRUE(found->step().value_or(false));
      EXPECT_EQ(found->int64(0), built ? 1 : 0) << index;
    }
    sqlite3_close(conn);
  }
}

// Distinct ids and two NULLs let the migration finish: the marker note moves to clinical_record
// "4" and the unique index is built. SQLite's unique index allows several NULLs, so only the
// second 'L2' insert fails.
TEST(Migrations, DistinctLegacyIdsGetTheUniqueIndex) {
  TempDir tmp;
  write_older_database(tmp.path(),
                       "ALTER TABLE patients ADD COLUMN legacy_id TEXT;"
                       "INSERT INTO patients (first_name, last_name, created_at, updated_at, "
                       "legacy_id, notes) VALUES ('A', 'B', 'c', 'u', 'L1', "
                       "'Ancien dossier : 4'), ('C', 'D', 'c', 'u', 'L2', NULL), "
                       "('E', 'F', 'c', 'u', NULL, NULL), ('G', 'H', 'c', 'u', NULL, NULL);");
  auto db = testing::open_test_database(tmp.path());
  auto s = Statement::prepare(db->conn, "SELECT clinical_record FROM patients WHERE id = 1");
  ASSERT_TRUE(s && s->step().value_or(false));
  EXPECT_EQ(s->optional_text(0), "4");
  auto twice = exec_batch(db->conn,
                          "INSERT INTO patients (first_name, last_name, created_at, updated_at, "
                          "legacy_id) VALUES ('I', 'J', 'c', 'u', 'L2')");
  ASSERT_FALSE(twice);
  EXPECT_EQ(twice.error().message, "UNIQUE constraint failed: patients.legacy_id");
}

// The older file has no document tables; the open creates them from kSchemaBatch, and the
// migrations then add the date-and-patient indexes.
TEST(Migrations, OlderDatabaseGainsThePatientListIndexes) {
  TempDir tmp;
  write_older_database(tmp.path(), "");
  auto db = testing::open_test_database(tmp.path());
  for (const char* index : {"idx_prescriptions_date_patient", "idx_certificates_date_patient"}) {
    auto s = Statement::prepare(db->conn, "SELECT COUNT(*) FROM sqlite_master WHERE name = ?1");
    s->bind(1, index);
    ASSERT_TRUE(s->step().value_or(false));
    EXPECT_EQ(s->int64(0), 1) << index;
  }
}

}  // namespace
}  // namespace velmora
