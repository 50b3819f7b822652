/*
 * Checks get_prescription's answer for a prescription without items, and its refusals for an
 * unknown id, an id of the wrong type and a prescription whose patient row is gone.
 */
#include "prescriptions/prescription_commands.h"

#include <gtest/gtest.h>

#include "testing/document_test_fixture.h"

namespace velmora {
namespace {

using testing::call;
using testing::call_ok;

class GetPrescriptionTest : public testing::DocumentTest {};

TEST_F(GetPrescriptionTest, GetAnswersTheDetailOrTheReasonItCant) {
  const int64_t patient = add_patient("Amira", "Ben Salah");
  const int64_t bare = add_prescription(patient, "ORD-2026-0001", "2026-03-01");
  Json detail = call_ok(*db_, "get_prescription", R"({"id": )" + std::to_string(bare) + "}");
  EXPECT_EQ(detail["prescription"]["number"], "ORD-2026-0001");
  EXPECT_EQ(detail["items"], Json::array());
  EXPECT_EQ(detail["patient"]["firstName"], "Amira");

  EXPECT_EQ(refusal("get_prescription", R"({"id": 999})"), "Ordonnance introuvable.");
  // This refusal comes from argument decoding, so it is in English and names the argument and the
  // command.
  EXPECT_EQ(refusal("get_prescription", R"({"id": "1"})"),
            "invalid argument `id` of command `get_prescription`: invalid type: a string, "
            "expected a 64-bit integer");

  // A patient row that went missing behind the database's back.
  exec("PRAGMA foreign_keys = OFF; DELETE FROM patients; PRAGMA foreign_keys = ON;");
  // With foreign keys off only for the delete, the prescription is left pointing at no patient,
  // and the lookup answers the patient's not-found message.
  EXPECT_EQ(refusal("get_prescription", R"({"id": )" + std::to_string(bare) + "}"),
            "Patient introuvable.");
}

}  // namespace
}  // namespace velmora
