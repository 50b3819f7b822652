/*
 * Drives the patient edit commands through the command table with JSON arguments, as a caller
 * would, and checks both the answers and the stored rows. FixedClock pins the time so createdAt
 * and updatedAt compare exactly; add and add_documents seed rows, and scalar reads a count
 * straight from the database.
 */
#include "patients/patient_commands.h"

#include <gtest/gtest.h>

#include "testing/patient_test_fixture.h"

namespace velmora {
namespace {

using testing::call;
using testing::call_ok;

class PatientEditsTest : public testing::PatientTest {};

TEST_F(PatientEditsTest, CreateStoresTrimmedNamesAndBlankOptionalsAsNull) {
  // The pinned clock makes both timestamps the same fixed value, fraction and offset included.
  testing::FixedClock clock(2026, 3, 10, 9, 30, 0, 60, 120000000);
  // The no-break space before Ben Ali and the trailing newline are trimmed like spaces; the blank
  // phone and empty email become null, while sex is kept.
  Json p = call_ok(*db_, "create_patient",
                   R"({"input":{"firstName":"  Sami ","lastName":"\u00a0Ben Ali\n",)"
                   R"("phone":"   ","email":"","notes":" suivi \n","sex":"M"}})");
  EXPECT_EQ(to_compact_text(p),
            R"({"id":1,"firstName":"Sami","lastName":"Ben Ali","clinicalRecord":null,)"
            R"("birthDate":null,"sex":"M","phone":null,"email":null,"address":null,)"
            R"("insurance":null,"allergies":null,"notes":"suivi",)"
            R"("createdAt":"2026-03-10T09:30:00.120+01:00",)"
            R"("updatedAt":"2026-03-10T09:30:00.120+01:00","legacyId":null})");
  // Checks the table itself for NULL, not empty strings, beyond what the answer shows.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM patients WHERE phone IS NULL AND email IS NULL"), 1);

  // A name of only a space or a tab is refused after trimming.
  for (const char* input : {R"({"firstName":" ","lastName":"B"})",
                            R"({"firstName":"A","lastName":"\t"})"}) {
    EXPECT_EQ(call(*db_, "create_patient", std::string(R"({"input":)") + input + "}"),
              refusal("Le prénom et le nom du patient sont obligatoires."))
        << input;
  }
  // The missing lastName fails in the reader before the command runs, so the message names the
  // record instead of the French refusal.
  Answer undecodable = call(*db_, "create_patient", R"({"input":{"firstName":"A"}})");
  ASSERT_FALSE(undecodable);
  EXPECT_NE(undecodable.error().find("struct PatientInput"), std::string::npos);
  // Only the first create stored a row; none of the refused calls wrote anything.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM patients"), 1);
}

TEST_F(PatientEditsTest, UpdateReplacesEveryFieldAndKeepsCreationAndLegacyKey) {
  testing::FixedClock clock(2026, 3, 10, 9, 30, 0);
  // The legacy key is set straight in SQL because the input has no field for it; the clock then
  // moves a minute so updatedAt differs from createdAt.
  const int64_t id = add(R"({"firstName":"Sami","lastName":"B","phone":"22","email":"s@x.tn"})");
  exec("UPDATE patients SET legacy_id = 'L-9' WHERE id = " + std::to_string(id));
  clock.advance_seconds(60);

  Json p = call_ok(*db_, "update_patient",
                   Json{{"id", id},
                        {"input", {{"firstName", "Samir"}, {"lastName", " B "}, {"email", nullptr},
                                   {"address", "Sfax"}}}}
                       .dump());
  EXPECT_EQ(p["firstName"], "Samir");
  EXPECT_EQ(p["lastName"], "B");
  EXPECT_EQ(p["phone"], nullptr);  // absent: cleared
  EXPECT_EQ(p["email"], nullptr);  // null: cleared
  EXPECT_EQ(p["address"], "Sfax");
  EXPECT_EQ(p["legacyId"], "L-9");
  EXPECT_EQ(p["createdAt"], "2026-03-10T09:30:00+01:00");
  EXPECT_EQ(p["updatedAt"], "2026-03-10T09:31:00+01:00");
  // get_patient reads the stored row back, so the update's answer matches what was stored.
  EXPECT_EQ(call_ok(*db_, "get_patient", Json{{"id", id}}.dump())["patient"], p);

  struct Case {
    std::string args;
    const char* refusal;
  };
  // An unknown id with valid names reaches the UPDATE and is refused only because no row changed.
  const Case cases[] = {
      {R"({"id":999,"input":{"firstName":"A","lastName":"B"}})", "Patient introuvable."},
      // The names are checked first, even for an unknown id.
      {R"({"id":999,"input":{"firstName":"","lastName":"B"}})",
       "Le prénom et le nom du patient sont obligatoires."},
      {R"({"id":)" + std::to_string(id) + R"(,"input":{"firstName":"A","lastName":" "}})",
       "Le prénom et le nom du patient sont obligatoires."},
  };
  for (const Case& c : cases) EXPECT_EQ(call(*db_, "update_patient", c.args), refusal(c.refusal));
  // None of the refused updates changed the stored patient.
  EXPECT_EQ(call_ok(*db_, "get_patient", Json{{"id", id}}.dump())["patient"], p);
}

TEST_F(PatientEditsTest, DeleteRefusesPatientsWithDocuments) {
  struct Case {
    int prescriptions;
    int certificates;
    const char* refusal;  // null: deleted
  };
  // Each case seeds a fresh patient; the refusal names only the nonzero counts, joined by " et "
  // when both are present.
  const Case cases[] = {
      {2, 1, "Ce patient a 2 ordonnance(s) et 1 certificat(s). "
             "Supprimez-les d'abord avant de supprimer le patient."},
      {0, 3, "Ce patient a 3 certificat(s). Supprimez-les d'abord avant de supprimer le patient."},
      {1, 0, "Ce patient a 1 ordonnance(s). Supprimez-les d'abord avant de supprimer le patient."},
      {0, 0, nullptr},
  };
  for (const Case& c : cases) {
    const int64_t id = add(R"({"firstName":"A","lastName":"B"})");
    add_documents(id, c.prescriptions, c.certificates);
    const std::string args = Json{{"id", id}}.dump();
    const std::string exists = "SELECT COUNT(*) FROM patients WHERE id = " + std::to_string(id);
    if (c.refusal) {
      EXPECT_EQ(call(*db_, "delete_patient", args), refusal(c.refusal));
      EXPECT_EQ(scalar(exists), 1);
    } else {
      // A successful delete answers JSON null.
      EXPECT_EQ(call(*db_, "delete_patient", args), Answer(std::string("null")));
      EXPECT_EQ(scalar(exists), 0);
    }
  }
  // An id never stored also answers null, not a refusal.
  EXPECT_EQ(call(*db_, "delete_patient", R"({"id":424242})"), Answer(std::string("null")));
}

}  // namespace
}  // namespace velmora
