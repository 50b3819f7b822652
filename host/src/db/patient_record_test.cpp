#include "db/patient_record.h"

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace velmora {
namespace {

using testing::TempDir;

class RecordsTest : public ::testing::Test {
 protected:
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

  template <class Rec>
  std::vector<Rec> read(const std::string& sql) {
    auto stmt = Statement::prepare(db_->conn, sql);
    EXPECT_TRUE(stmt.has_value()) << (stmt ? "" : stmt.error().message);
    if (!stmt) return {};
    auto rows = read_all<Rec>(*stmt);
    EXPECT_TRUE(rows.has_value()) << (rows ? "" : rows.error().message);
    return rows ? *rows : std::vector<Rec>{};
  }

  TempDir tmp_;
  std::unique_ptr<DbState> db_;
};

TEST_F(RecordsTest, PatientSelectReadsEveryColumnOfOneIdInTheRecordsOrder) {
  EXPECT_EQ(kPatientSelect,
            "SELECT id, first_name, last_name, clinical_record, birth_date, sex, phone, email, "
            "address, insurance, allergies, notes, created_at, updated_at, legacy_id "
            "FROM patients WHERE id = ?1");
}

TEST_F(RecordsTest, PatientsAreWrittenWithEveryKeyInOrder) {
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
    Json j = one[c.row];
    EXPECT_EQ(to_compact_text(j), c.json);
  }
}

TEST_F(RecordsTest, SummariesAreWrittenUnderTheirKey) {
  Json answer = Json::object();
  answer["before"] = 1;
  write_summaries(answer, "prescriptions",
                  read<PrescriptionSummary>(std::string(kPrescriptionSummaryQuery) +
                                            " ORDER BY r.id"));
  write_summaries(answer, "certificates",
                  read<CertificateSummary>(std::string(kCertificateSummaryQuery) +
                                           " WHERE c.patient_id = 1 ORDER BY c.date DESC"));
  write_summaries(answer, "none", std::vector<CertificateSummary>{});
  EXPECT_EQ(
      to_compact_text(answer),
      R"({"before":1,"prescriptions":[)"
      R"({"id":1,"number":"ORD-2025-0001","patientId":1,"patientName":"Amel Trabelsi",)"
      R"("patientSex":null,"date":"2025-02-01","diagnosis":null,"status":"draft",)"
      R"("itemCount":0,"createdAt":"pc"},)"
      R"({"id":2,"number":"ORD-2025-0002","patientId":2,"patientName":"Gharbi",)"
      R"("patientSex":"M","date":"2025-02-02","diagnosis":"Angine","status":"final",)"
      R"("itemCount":2,"createdAt":"pc2"}],)"
      R"("certificates":[)"
      R"({"id":1,"number":"CERT-2025-0001","patientId":1,"patientName":"Amel Trabelsi",)"
      R"("patientSex":null,"kind":"repos","date":"2025-02-03","startDate":"2025-02-03",)"
      R"("endDate":"2025-02-05","days":3,"reason":"","createdAt":"cc"}],)"
      R"("none":[]})");
}

TEST_F(RecordsTest, ARequiredColumnThatIsNullFailsTheRead) {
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
