/*
 * Tests the Medication record's select text, its reading from a statement row and its JSON form,
 * each test on a fresh database opened in a temporary directory.
 */
#include "medications/medication.h"

#include <gtest/gtest.h>

#include <string>

#include "db/statement.h"
#include "testing/test_support.h"

namespace velmora {
namespace {

class MedicationTest : public ::testing::Test {
 protected:
  // Each test opens a new database inside its own temporary directory.
  void SetUp() override { db_ = testing::open_test_database(dir_.path()); }

  // Medication::from_row of the first row of `sql`.
  Result<Medication> first_row(const std::string& sql) {
    auto st = Statement::prepare(db_->conn, sql);
    EXPECT_TRUE(st) << sql;
    auto found = st->step();
    EXPECT_TRUE(found && *found) << sql;
    return Medication::from_row(*st);
  }

  // dir_ is declared before db_, so db_ is destroyed first and the database is closed before its
  // directory goes.
  testing::TempDir dir_;
  std::unique_ptr<DbState> db_;
};

TEST_F(MedicationTest, SelectReadsEveryColumnOfOneIdInTheRecordsOrder) {
  // The column order must match the order in which from_row reads the record's fields.
  EXPECT_EQ(kMedicationSelect,
            "SELECT id, code, name, dci, category, price, ref_price, ap, is_custom "
            "FROM medications WHERE id = ?1");
}

TEST_F(MedicationTest, ARowIsWrittenWithEveryKeyInOrder) {
  // The price is stored as the integer 2 and must still read back as 2.0.
  auto done = exec_batch(db_->conn,
                         "INSERT INTO medications (id, code, name, dci, category, price, "
                         "ref_price, ap, is_custom, created_at) VALUES (90001, '0042', "
                         "'Doliprane 1 g', 'Paracétamol', 'E', 2, 1.25, 'O', 1, 't')");
  ASSERT_TRUE(done) << done.error().message;
  auto st = Statement::prepare(db_->conn, kMedicationSelect);
  ASSERT_TRUE(st);
  st->bind(1, int64_t{90001});
  ASSERT_TRUE(*st->step());
  Result<Medication> m = Medication::from_row(*st);
  ASSERT_TRUE(m) << m.error().message;
  Json j = *m;
  EXPECT_EQ(to_compact_text(j),
            R"({"id":90001,"code":"0042","name":"Doliprane 1 g","dci":"Paracétamol",)"
            R"("category":"E","price":2.0,"refPrice":1.25,"ap":"O","isCustom":true})");
}

TEST_F(MedicationTest, AMissingColumnOrANullFailsTheRow) {
  // The row lacks is_custom: from_row finds columns by name and fails, naming the missing one.
  Result<Medication> no_flag = first_row(
      "SELECT 1 AS id, '' AS code, 'A' AS name, '' AS dci, '' AS category, 0 AS price, "
      "0 AS ref_price, '' AS ap");
  ASSERT_FALSE(no_flag);
  EXPECT_EQ(no_flag.error().message, "no column named is_custom");

  // A NULL text column fails the row rather than reading as "".
  Result<Medication> null_text = first_row(
      "SELECT 1 AS id, '' AS code, 'A' AS name, NULL AS dci, '' AS category, 0 AS price, "
      "0 AS ref_price, '' AS ap, 0 AS is_custom");
  ASSERT_FALSE(null_text);
  EXPECT_EQ(null_text.error().message, "column dci is NULL");
}

}  // namespace
}  // namespace velmora
