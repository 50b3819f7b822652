// A fresh database with a fixed clock for the tests of the legacy import's
// commands, dumps of the legacy patient table written in a line, and the
// stored patients read back as text. Patients are stored with plain SQL so
// that these tests depend on nothing but the schema.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "db/db_state.h"
#include "db/statement.h"
#include "testing/test_support.h"

namespace velmora::testing {

inline constexpr const char* kColumns =
    "pat_id, pat_chartno, pat_lastname, pat_firstname, pat_birthdate, pat_socialid, "
    "pat_registered_datetime, pat_phone";

// A dump of one statement with `tuples`, in the legacy columns above.
inline std::string dump_of(const std::string& tuples) {
  return std::string("SET client_encoding = 'UTF8';\nINSERT INTO public.e2_pat (") + kColumns +
         ") VALUES\n" + tuples + ";\n";
}

// A file of the import's test data (patient_import/testdata), whole.
inline std::string read_testdata(const char* name) {
  std::ifstream in(std::filesystem::path(__FILE__).parent_path().parent_path() /
                       "patient_import" / "testdata" / name,
                   std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The arguments of either import command for `dump`.
inline std::string args_of(const std::string& dump) {
  Json args = Json::object();
  args["sql"] = dump;
  return to_compact_text(args);
}

// Three new patients and two that the database already holds.
inline std::string three_new_two_known() {
  return dump_of(
      "(1, 'C1', 'Trabelsi', 'Amel', '1980-05-03', '45 ans', '2015-03-12 10:22:33', NULL),\n"
      "(2, 'C2', 'Ben Salah', 'Sami', NULL, NULL, NULL, NULL),\n"
      "(3, 'F7', 'Gharbi', 'Nour', NULL, NULL, NULL, NULL),\n"
      "(4, NULL, 'Jlassi', NULL, '03/05/1980', NULL, NULL, NULL),\n"
      "(5, 'C5', 'TRABELSI', 'AMEL', '1980-05-03', NULL, NULL, '98 000 000')");
}

class ImportTest : public ::testing::Test {
 protected:
  // 3 March 2025, 09:05:07 local time, one hour east of UTC.
  ImportTest() : clock_(2025, 3, 3, 9, 5, 7), db_(open_test_database(dir_.path())) {}

  int64_t store(const char* first, const char* last, std::optional<std::string> legacy_id,
                std::optional<std::string> record, std::optional<std::string> notes) {
    auto stmt = Statement::prepare(
        db_->conn,
        "INSERT INTO patients (first_name, last_name, legacy_id, clinical_record, notes, phone, "
        "insurance, allergies, created_at, updated_at) VALUES (?1, ?2, ?3, ?4, ?5, '71 000 000', "
        "'CNAM 9', 'Iode', '2020-01-01T00:00:00+01:00', '2020-01-01T00:00:00+01:00')");
    EXPECT_TRUE(stmt);
    stmt->bind(1, first).bind(2, last).bind(3, legacy_id).bind(4, record).bind(5, notes);
    EXPECT_TRUE(stmt->run());
    return sqlite3_last_insert_rowid(db_->conn);
  }

  int64_t count_patients() {
    auto stmt = Statement::prepare(db_->conn, "SELECT COUNT(*) FROM patients");
    EXPECT_TRUE(stmt && *stmt->step());
    return stmt->int64(0);
  }

  // One column of one patient, "<null>" for NULL.
  std::string column_of(int64_t id, const char* column) {
    auto stmt = Statement::prepare(
        db_->conn, std::string("SELECT ") + column + " FROM patients WHERE id = ?1");
    EXPECT_TRUE(stmt);
    stmt->bind(1, id);
    auto row = stmt->step();
    EXPECT_TRUE(row && *row) << "no patient " << id;
    return stmt->is_null(0) ? "<null>" : stmt->text(0);
  }

  int64_t first_patient_id() {
    auto stmt = Statement::prepare(db_->conn, "SELECT MIN(id) FROM patients");
    EXPECT_TRUE(stmt && *stmt->step());
    return stmt->int64(0);
  }

  // Every stored patient, one line each, every column in order.
  std::string all_patients() { return patients_with("*"); }

  // The `columns` of every stored patient, one line each, in id order.
  std::string patients_with(const std::string& columns) {
    return query("SELECT " + columns + " FROM patients ORDER BY id");
  }

  // The rows of `sql`, one line each, columns joined by "|", NULL as "<null>".
  std::string query(const std::string& sql) {
    auto stmt = Statement::prepare(db_->conn, sql);
    EXPECT_TRUE(stmt);
    std::string out;
    while (*stmt->step()) {
      for (int c = 0; c < sqlite3_column_count(stmt->raw()); ++c) {
        out += stmt->is_null(c) ? "<null>" : stmt->text(c);
        out += "|";
      }
      out.back() = '\n';
    }
    return out;
  }

  // The import backups in the database's backups folder.
  int backup_files() {
    if (!std::filesystem::exists(db_->backup_dir)) return 0;
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(db_->backup_dir)) {
      n += entry.path().filename().string().starts_with("velmora-import-");
    }
    return n;
  }

  TempDir dir_;
  FixedClock clock_;
  std::unique_ptr<DbState> db_;
};

}  // namespace velmora::testing
