/*
 * Checks that get_certificate answers a stored certificate's detail. It also checks the refusals
 * for an unknown id, a missing id, and a certificate whose patient is gone.
 */
#include "certificates/certificate_commands.h"

#include <gtest/gtest.h>

#include "testing/document_test_fixture.h"

namespace velmora {
namespace {

using testing::call_ok;

class GetCertificateTest : public testing::DocumentTest {};

TEST_F(GetCertificateTest, GetAnswersTheDetailOrTheReasonItCant) {
  const int64_t patient = add_patient("Amira", "Ben Salah");
  const int64_t id = add_certificate(patient, "CERT-2026-0001", "presence", "2026-03-01");
  const std::string by_id = R"({"id": )" + std::to_string(id) + "}";
  EXPECT_EQ(call_ok(*db_, "get_certificate", by_id)["certificate"]["number"], "CERT-2026-0001");
  EXPECT_EQ(refusal("get_certificate", R"({"id": 999})"), "Certificat introuvable.");
  EXPECT_EQ(refusal("get_certificate", "{}"),
            "invalid argument `id` of command `get_certificate`: missing required key id");

  // Foreign keys are off only for the delete, which leaves the certificate without its patient;
  // the read then fails on the patient.
  exec("PRAGMA foreign_keys = OFF; DELETE FROM patients; PRAGMA foreign_keys = ON;");
  EXPECT_EQ(refusal("get_certificate", by_id), "Patient introuvable.");
}

}  // namespace
}  // namespace velmora
