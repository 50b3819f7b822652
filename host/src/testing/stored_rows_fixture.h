// A database holding two patients, their prescriptions (one with lines) and a
// certificate, written with plain SQL, for the tests of the records read from
// rows; `read` reads every row of a statement as records.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/db_state.h"
#include "db/row_reader.h"
#include "db/statement.h"
#include "testing/test_support.h"

namespace velmora::testing {

// Rows cover both sides of each optional column: patient 1 leaves sex, phone and notes unset, and
// patient 2 holds empty strings, a two-line note, a legacy id and a record.
class StoredRowsTest : public ::testing::Test {
 protected:
  // The foreign keys assume the fresh tables number rows 1 and 2 in insert order: the draft
  // prescription belongs to patient 1, while the second prescription, which leaves its status to
  // the default, belongs to patient 2 and owns both lines. The certificate spans 3 to 5 February,
  // three days, with an empty reason.
  void SetUp() override {
    db_ = testing::open_test_database(tmp_.path());
    ASSERT_TRUE(exec_batch(db_->conn, R"sql(
      INSERT INTO patients (first_name, last_name, created_at, updated_at)
        VALUES ('Amel', 'Trabelsi', '2025-01-02T10:00:00+01:00', '2025-01-03T10:00:00+01:00');
      INSERT INTO patients (first_name, last_name, sex, phone, notes, created_at, updated_at,
                            legacy_id, clinical_record)
        VALUES ('', 'Gharbi', 'M', '', 'ligne 1
ligne 2', 'c', 'u', 'L-7', '0042');
      INSERT INTO prescriptions (number, patient_id, date, status, created_at, updated_at)
        VALUES ('ORD-2025-0001', 1, '2025-02-01', 'draft', 'pc', 'pu');
      INSERT INTO prescriptions (number, patient_id, date, diagnosis, created_at, updated_at)
        VALUES ('ORD-2025-0002', 2, '2025-02-02', 'Angine', 'pc2', 'pu2');
      INSERT INTO prescription_items (prescription_id, medication_name) VALUES (2, 'A'), (2, 'B');
      INSERT INTO certificates (number, patient_id, date, start_date, end_date, days, reason,
                                created_at, updated_at)
        VALUES ('CERT-2025-0001', 1, '2025-02-03', '2025-02-03', '2025-02-05', 3, '', 'cc', 'cu');
    )sql"));
  }

  // Prepares `sql` and reads every row as a Rec through read_all. On a prepare or read error it
  // records a failure with the error's message and returns an empty vector, so a test must check
  // its row count to tell failure from no rows.
  template <class Rec>
  std::vector<Rec> read(const std::string& sql) {
    auto stmt = Statement::prepare(db_->conn, sql);
    EXPECT_TRUE(stmt.has_value()) << (stmt ? "" : stmt.error().message);
    if (!stmt) return {};
    auto rows = read_all<Rec>(*stmt);
    EXPECT_TRUE(rows.has_value()) << (rows ? "" : rows.error().message);
    return rows ? *rows : std::vector<Rec>{};
  }

  // Declared before db_, so the connection is closed before the folder is removed.
  testing::TempDir tmp_;
  std::unique_ptr<DbState> db_;
};

}  // namespace velmora::testing
