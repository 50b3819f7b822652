/*
 * Exercises get_patient through the command layer. A patient without documents gets empty lists. A
 * patient with documents gets them newest date first, with the higher id first on a tie. Another
 * patient's documents stay out, and unknown or malformed ids are refused.
 */
#include "patients/patient_commands.h"

#include <gtest/gtest.h>

#include "testing/patient_test_fixture.h"

namespace velmora {
namespace {

using testing::call;
using testing::call_ok;

class GetPatientTest : public testing::PatientTest {};

TEST_F(GetPatientTest, GetAnswersThePatientWithEveryDocumentNewestFirst) {
  const int64_t alone = add(R"({"firstName":"Seul","lastName":"Patient"})");
  // The answer opens with the patient key: `{"patient":` is exactly 11 characters.
  EXPECT_EQ(to_compact_text(call_ok(*db_, "get_patient", Json{{"id", alone}}.dump())).substr(0, 11),
            R"({"patient":)");
  Json empty = call_ok(*db_, "get_patient", Json{{"id", alone}}.dump());
  EXPECT_EQ(empty["prescriptions"], Json::array());
  EXPECT_EQ(empty["certificates"], Json::array());

  const int64_t id = add(R"({"firstName":"Amel","lastName":"Trabelsi","sex":"F"})");
  const std::string p = std::to_string(id);
  // 10 and 11 share a date and 12 is later, so the expected order is 12, 11, 10; certificates 20
  // and 21 tie on date and list as 21, 20.
  exec("INSERT INTO prescriptions (id, number, patient_id, date, status, created_at, updated_at) "
       "VALUES (10, 'ORD-A', " + p + ", '2026-02-01', 'draft', 't', 't'),"
       " (11, 'ORD-B', " + p + ", '2026-02-01', 'final', 't', 't'),"
       " (12, 'ORD-C', " + p + ", '2026-03-01', 'final', 't', 't');"
       "INSERT INTO prescription_items (prescription_id, medication_name) VALUES (11, 'X');"
       "INSERT INTO certificates (id, number, patient_id, date, created_at, updated_at) VALUES "
       "(20, 'CERT-A', " + p + ", '2026-01-01', 't', 't'), (21, 'CERT-B', " + p +
       ", '2026-01-01', 't', 't');");
  add_documents(alone, 1, 1);  // another patient's documents stay out

  Json detail = call_ok(*db_, "get_patient", Json{{"id", id}}.dump());
  std::vector<int64_t> prescriptions, certificates;
  for (const Json& r : detail["prescriptions"]) prescriptions.push_back(r["id"]);
  for (const Json& c : detail["certificates"]) certificates.push_back(c["id"]);
  EXPECT_EQ(prescriptions, (std::vector<int64_t>{12, 11, 10}));
  EXPECT_EQ(certificates, (std::vector<int64_t>{21, 20}));
  // Index 1 is prescription 11, the only one given an item.
  EXPECT_EQ(detail["prescriptions"][1]["itemCount"], 1);
  // Index 2 is prescription 10: drafts are listed with the others.
  EXPECT_EQ(detail["prescriptions"][2]["status"], "draft");
  // The summary carries the patient's first and last name joined.
  EXPECT_EQ(detail["prescriptions"][0]["patientName"], "Amel Trabelsi");

  // An id that matches no patient gets the refusal text rather than empty data.
  EXPECT_EQ(call(*db_, "get_patient", R"({"id":999})"), refusal("Patient introuvable."));
  // The id must be an integer: a string, a fraction or a missing field all fail.
  for (const char* args : {R"({"id":"1"})", R"({"id":1.5})", "{}"}) {
    EXPECT_FALSE(call(*db_, "get_patient", args)) << args;
  }
}

}  // namespace
}  // namespace velmora
