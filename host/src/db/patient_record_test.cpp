/*
 * Checks the patient field table against the stored-rows fixture: the exact SELECT text it builds,
 * the JSON written for two stored patients, and the failure when a required column is NULL.
 */
#include "db/patient_record.h"

#include <gtest/gtest.h>

#include "testing/stored_rows_fixture.h"

namespace velmora {
namespace {

class PatientRecordTest : public testing::StoredRowsTest {};

TEST_F(PatientRecordTest, PatientSelectReadsEveryColumnOfOneIdInTheRecordsOrder) {
  EXPECT_EQ(kPatientSelect,
            "SELECT id, first_name, last_name, clinical_record, birth_date, sex, phone, email, "
            "address, insurance, allergies, notes, created_at, updated_at, legacy_id "
            "FROM patients WHERE id = ?1");
}

// Both cases depend on the fixture yielding exactly two patients, and ORDER BY id fixes which
// stored patient each row index names.
TEST_F(PatientRecordTest, PatientsAreWrittenWithEveryKeyInOrder) {
  const auto one = read<Patient>("SELECT " + std::string(kPatientColumns) +
                                 " FROM patients ORDER BY id");
  ASSERT_EQ(one.size(), 2u);
  struct Case {
    size_t row;
    const char* json;
  } cases[] = {
      {0,
       R"({"id":1,"firstName":"Amel","lastName":"Trabelsi","clinicalRecord":null,)"
       R"("birthDate":null,"sex":null,"phone":null,"email":null,"address":null,)"
       R"("insurance":null,"allergies":null,"notes":null,)"
       R"("createdAt":"2025-01-02T10:00:00+01:00","updatedAt":"2025-01-03T10:00:00+01:00",)"
       R"("legacyId":null})"},
      // Empty text stays empty; line feeds are escaped only as JSON requires.
      {1,
       R"({"id":2,"firstName":"","lastName":"Gharbi","clinicalRecord":"0042",)"
       R"("birthDate":null,"sex":"M","phone":"","email":null,"address":null,)"
       R"("insurance":null,"allergies":null,"notes":"ligne 1\nligne 2",)"
       R"("createdAt":"c","updatedAt":"u","legacyId":"L-7"})"},
  };
  for (const Case& c : cases) {
    // Assigning to Json goes through the patient's to_json, so the compact text checks key order
    // as well as values.
    Json j = one[c.row];
    EXPECT_EQ(to_compact_text(j), c.json);
  }
}

TEST_F(PatientRecordTest, ARequiredColumnThatIsNullFailsTheRead) {
  // The row omits the optional columns and legacy_id. The expected error still names first_name,
  // which comes before every omitted column in the table's order.
  auto stmt = Statement::prepare(
      db_->conn, "SELECT 1 AS id, NULL AS first_name, 'x' AS last_name, 'c' AS created_at, "
                 "'u' AS updated_at");
  ASSERT_TRUE(stmt && stmt->step().value_or(false));
  auto p = Patient::from_row(*stmt);
  ASSERT_FALSE(p.has_value());
  EXPECT_EQ(p.error().message, "column first_name is NULL");
}

}  // namespace
}  // namespace velmora
