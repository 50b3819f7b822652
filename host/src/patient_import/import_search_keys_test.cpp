// The import writes the search keys of the texts it stores, so that imported
// patients are found as typed patients are: an inserted patient gets the keys
// of its names, phone and file number; an updated one those of the values
// the dump gives, and keeps the keys of the values it keeps.
#include <gtest/gtest.h>

#include <string>

#include "testing/import_test_fixture.h"

namespace velmora {
namespace {

using testing::args_of;
using testing::call_ok;
using testing::dump_of;

class ImportSearchKeys : public testing::ImportTest {
 protected:
  std::string keys_of(int64_t id) {
    auto stmt = Statement::prepare(
        db_->conn,
        "SELECT first_name_key || '|' || last_name_key || '|' || COALESCE(phone_key, '-') || "
        "'|' || COALESCE(clinical_record_key, '-') FROM patients WHERE id = ?1");
    EXPECT_TRUE(stmt);
    stmt->bind(1, id);
    EXPECT_TRUE(stmt->step().value_or(false));
    return stmt->text(0);
  }
};

TEST_F(ImportSearchKeys, InsertedAndUpdatedPatientsAreFoundWithoutCaseOrAccents) {
  // Stored by plain SQL with keys, as the program stores a patient.
  ASSERT_TRUE(exec_batch(
      db_->conn,
      "INSERT INTO patients (first_name, last_name, legacy_id, phone, created_at, updated_at, "
      "first_name_key, last_name_key, phone_key) VALUES ('Hugo', 'Bernard', '2', '71 000 000', "
      "'c', 'u', 'hugo', 'bernard', '71 000 000')"));
  const Json result = call_ok(
      *db_, "import_patients_sql",
      args_of(dump_of("(1, 'CŒ-1', 'LEFÈVRE', 'Élodie', NULL, NULL, NULL, NULL),\n"
                      "(2, 'B-2', 'BERNARD', NULL, NULL, NULL, NULL, NULL)")));
  ASSERT_EQ(result["inserted"], 1);
  ASSERT_EQ(result["updated"], 1);
  EXPECT_EQ(keys_of(2), "elodie|lefevre|-|coe-1");
  // The dump gives no first name and no phone: both stay, with their keys.
  EXPECT_EQ(keys_of(1), "hugo|bernard|71 000 000|b-2");
  for (const char* query : {"elodie lefevre", "LEFEVRE", "coe-1", "bernard hugo"}) {
    EXPECT_EQ(call_ok(*db_, "list_patients", Json{{"query", query}}.dump())["total"], 1) << query;
  }
}

}  // namespace
}  // namespace velmora
