/*
 * Checks that summaries read through the shared SELECT texts land as arrays under their keys,
 * beside members already in the object. The caller's ORDER BY or WHERE is appended to each text.
 * Every key is written, and an absent optional text shows as null.
 */
#include "db/document_summaries.h"

#include <gtest/gtest.h>

#include "testing/stored_rows_fixture.h"

namespace velmora {
namespace {

class DocumentSummariesTest : public testing::StoredRowsTest {};

// The existing before member must survive, and the empty list must still produce an empty array.
// The expected text also sets a null sex and diagnosis against an empty reason, which stays an
// empty string rather than becoming null.
TEST_F(DocumentSummariesTest, SummariesAreWrittenUnderTheirKey) {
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

}  // namespace
}  // namespace velmora
