/*
 * Tests that duplicating keeps a certificate's kind, patient, reason, notes and snapshot, dates
 * the copy by the fixed clock, gives it a new number and no period, and leaves the source
 * untouched. Also tests that deleting the same id twice succeeds both times.
 */
#include "certificates/certificate_commands.h"

#include <gtest/gtest.h>

#include "testing/document_test_fixture.h"

namespace velmora {
namespace {

using testing::call;
using testing::call_ok;

class CertificateEditsTest : public testing::DocumentTest {};

TEST_F(CertificateEditsTest, DuplicatesARestCertificateWithoutItsPeriod) {
  const int64_t patient = add_patient("Amira", "Ben Salah");
  Json source = call_ok(*db_, "save_certificate",
                        R"({"input": {"patientId": )" + std::to_string(patient) +
                            R"(, "kind": "repos", "date": "2026-03-01", "startDate": "2026-03-01",
                               "endDate": "2026-03-05", "reason": "Grippe", "notes": "Au lit",
                               "doctorSnapshot": "{\"a\":1}"}})");
  const std::string by_id = R"({"id": )" + source["certificate"]["id"].dump() + "}";
  // The clock is fixed only after the source is saved, so the copy is dated 2026-04-02.
  testing::FixedClock later(2026, 4, 2, 9, 0, 0);
  Json copy = call_ok(*db_, "duplicate_certificate", by_id);
  const Json& c = copy["certificate"];
  EXPECT_NE(c["id"], source["certificate"]["id"]);
  EXPECT_EQ(c["number"], "CERT-2026-0002");
  EXPECT_EQ(c["kind"], "repos");
  EXPECT_EQ(c["date"], "2026-04-02");
  EXPECT_TRUE(c["startDate"].is_null());
  EXPECT_TRUE(c["endDate"].is_null());
  EXPECT_EQ(c["days"], 0);
  EXPECT_EQ(c["reason"], "Grippe");
  EXPECT_EQ(c["notes"], "Au lit");
  EXPECT_EQ(c["doctorSnapshot"], "{\"a\":1}");
  EXPECT_EQ(c["createdAt"], c["updatedAt"]);
  EXPECT_EQ(copy["patient"]["id"], patient);
  // Reading the source again gives the very answer its save returned, so the copy changed nothing
  // in it.
  EXPECT_EQ(call_ok(*db_, "get_certificate", by_id), source);

  EXPECT_EQ(refusal("duplicate_certificate", R"({"id": 999})"), "Certificat introuvable.");
}

TEST_F(CertificateEditsTest, DeleteTakesTheCertificateAndLetsAnUnknownIdPass) {
  const int64_t patient = add_patient("Amira", "Ben Salah");
  const int64_t id = add_certificate(patient, "CERT-2026-0001", "presence", "2026-03-01");
  const std::string by_id = R"({"id": )" + std::to_string(id) + "}";
  EXPECT_EQ(call(*db_, "delete_certificate", by_id), Answer("null"));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM certificates"), 0);
  // The second delete finds no row and still answers null.
  EXPECT_EQ(call(*db_, "delete_certificate", by_id), Answer("null"));
}

}  // namespace
}  // namespace velmora
