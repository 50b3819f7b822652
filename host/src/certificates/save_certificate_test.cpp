/*
 * Exercises save_certificate through the command table: the order of its refusals, and that a
 * refusal writes nothing. It also covers what a rest and a presence certificate store, and updates
 * in place. The rest checks how numbers are drawn from the CERT series: by the clock's year, past
 * 9999, never reused after a delete, refused at the counter's limit, and waiting on another copy
 * of the program that is writing.
 */
#include "certificates/certificate_commands.h"

#include <gtest/gtest.h>

#include "testing/document_test_fixture.h"

namespace velmora {
namespace {

using testing::call;
using testing::call_ok;

class SaveCertificateTest : public testing::DocumentTest {
 protected:
  // Each test starts with one patient, whose id input() writes into the payload.
  void SetUp() override { patient_ = add_patient("Amira", "Ben Salah"); }

  std::string input(const std::string& members) {
    return R"({"input": {"patientId": )" + std::to_string(patient_) + ", " + members + "}}";
  }

  Json save(const std::string& members) { return call_ok(*db_, "save_certificate", input(members)); }

  // Writes a certificate row directly, without drawing a number, so a case can start from any
  // stored number.
  void store_number(const std::string& number) {
    exec("INSERT INTO certificates (number, patient_id, kind, date, created_at, updated_at) "
         "VALUES ('" + number + "', " + std::to_string(patient_) + ", 'presence', '2026-01-01', "
         "'c', 'u')");
  }

  int64_t patient_ = 0;
};

TEST_F(SaveCertificateTest, ChecksInOrderAndWritesNothingOnFailure) {
  struct Case {
    std::string args;
    const char* message;
  };
  // The cases follow the checks' order: kind before date, date before the rest period, and the
  // input before the patient lookup. The patient is checked before the certificate id, as id 77
  // with patient 999 shows. The last two are refused while the JSON is read, before the command
  // runs.
  const Case cases[] = {
      {input(R"("kind": "Repos", "date": "2026-03-14")"), "Type de certificat invalide."},
      {input(R"("kind": " presence", "date": "")"), "Type de certificat invalide."},
      {input(R"("kind": "presence", "date": "  ")"), "La date du certificat est obligatoire."},
      {input(R"("kind": "repos", "date": " ", "startDate": "x")"),
       "La date du certificat est obligatoire."},
      {input(R"("kind": "repos", "date": "2026-03-14", "endDate": "2026-03-20")"),
       "Renseignez la date de début du repos."},
      {input(R"("kind": "repos", "date": "2026-03-14", "startDate": "2025-02-30",
                "endDate": "2025-03-02")"),
       "La date de début du repos est invalide."},
      {input(R"("kind": "repos", "date": "2026-03-14", "startDate": "2025-03-10",
                "endDate": "2035-03-08")"),
       "La durée du repos ne peut pas dépasser 10 ans."},
      {R"({"input": {"patientId": 999, "kind": "presence", "date": "2026-03-14"}})",
       "Sélectionnez un patient valide."},
      {R"({"input": {"id": 77, "patientId": 999, "kind": "presence", "date": "2026-03-14"}})",
       "Sélectionnez un patient valide."},
      {input(R"("id": 77, "kind": "presence", "date": "2026-03-14")"), "Certificat introuvable."},
      {R"({"input": {"patientId": 1, "date": "2026-03-14"}})",
       "invalid argument `input` of command `save_certificate`: struct CertificateInput: "
       "missing field `kind`"},
      {R"({"input": {"patientId": 1, "kind": "repos", "date": "2026-03-14", "startDate": 5}})",
       "invalid argument `input` of command `save_certificate`: struct CertificateInput: "
       "invalid type: an integer, expected a string or null for field `startDate`"},
  };
  for (const Case& c : cases) EXPECT_EQ(refusal("save_certificate", c.args), c.message) << c.args;
  // None of the refusals, including those after the patient lookup, left a row.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM certificates"), 0);
}

TEST_F(SaveCertificateTest, StoresTheRestPeriodAndIgnoresItForPresence) {
  // The dates and the reason are saved trimmed, and blank notes become null. A period of 3,650
  // days, the longest allowed, is accepted.
  Json rest = save(R"("kind": "repos", "date": " 2026-03-14 ", "startDate": " 2025-03-10 ",
                      "endDate": "2035-03-07", "reason": "  Grippe ", "notes": " ",
                      "doctorSnapshot": "{\"doctorName\":\"Dr K\"}")");
  const Json& r = rest["certificate"];
  EXPECT_EQ(r["number"], "CERT-2026-0001");
  EXPECT_EQ(r["kind"], "repos");
  EXPECT_EQ(r["date"], "2026-03-14");
  EXPECT_EQ(r["startDate"], "2025-03-10");
  EXPECT_EQ(r["endDate"], "2035-03-07");
  EXPECT_EQ(r["days"], 3650);
  EXPECT_EQ(r["reason"], "Grippe");
  EXPECT_TRUE(r["notes"].is_null());
  EXPECT_EQ(r["doctorSnapshot"], "{\"doctorName\":\"Dr K\"}");
  // A new certificate has the same creation and update time.
  EXPECT_EQ(r["createdAt"], r["updatedAt"]);
  EXPECT_EQ(rest["patient"]["id"], patient_);
  std::vector<std::string> keys;
  for (auto& [key, value] : rest.items()) keys.push_back(key);
  // The detail holds exactly the certificate and its patient, and the certificate's keys come in
  // this order.
  EXPECT_EQ(keys, (std::vector<std::string>{"certificate", "patient"}));
  keys.clear();
  for (auto& [key, value] : r.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "number", "patientId", "kind", "date",
                                            "startDate", "endDate", "days", "reason", "notes",
                                            "doctorSnapshot", "createdAt", "updatedAt"}));

  // A presence certificate drops the dates it was sent and takes the next number, 0002.
  Json presence = save(R"("kind": "presence", "date": "2026-03-14", "startDate": "2026-03-14",
                          "endDate": "2026-03-20")");
  EXPECT_EQ(presence["certificate"]["number"], "CERT-2026-0002");
  EXPECT_TRUE(presence["certificate"]["startDate"].is_null());
  EXPECT_TRUE(presence["certificate"]["endDate"].is_null());
  EXPECT_EQ(presence["certificate"]["days"], 0);
}

TEST_F(SaveCertificateTest, AnUpdateRewritesInPlaceAndKeepsNumberAndCreation) {
  Json first = save(R"("kind": "repos", "date": "2026-03-14", "startDate": "2026-03-14",
                       "endDate": "2026-03-16", "doctorSnapshot": "{}")");
  const Json& before = first["certificate"];
  // Moving the clock on a minute makes the update time differ from the creation time.
  clock_.advance_seconds(60);
  Json second = save(R"("id": )" + before["id"].dump() +
                     R"(, "kind": "presence", "date": "2026-03-15", "reason": "Visite")");
  const Json& after = second["certificate"];
  EXPECT_EQ(after["id"], before["id"]);
  EXPECT_EQ(after["number"], before["number"]);
  EXPECT_EQ(after["createdAt"], before["createdAt"]);
  EXPECT_NE(after["updatedAt"], before["updatedAt"]);
  EXPECT_EQ(after["kind"], "presence");
  EXPECT_TRUE(after["startDate"].is_null());
  EXPECT_EQ(after["days"], 0);
  // The update sets every content field from the new input, so the snapshot not sent again becomes
  // null and the period is cleared.
  EXPECT_TRUE(after["doctorSnapshot"].is_null());
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM certificates"), 1);
}

TEST_F(SaveCertificateTest, NumbersItsOwnSeriesByTheClockAtSaveTime) {
  struct Case {
    const char* what;
    std::vector<std::string> stored;
    const char* expected;
  };
  // Each case starts from these stored numbers: a past year's number doesn't count, and the
  // counter grows past four digits. A number whose counter can't be read is passed over.
  const Case cases[] = {
      {"first of the year after a busy year", {"CERT-2025-9999"}, "CERT-2026-0001"},
      {"after 9999", {"CERT-2026-9999"}, "CERT-2026-10000"},
      {"after 10000", {"CERT-2026-9999", "CERT-2026-10000"}, "CERT-2026-10001"},
      {"unreadable counter", {"CERT-2026-xyz"}, "CERT-2026-0001"},
  };
  for (const Case& c : cases) {
    // Clearing document_counters as well leaves the stored numbers alone to set the next one, as
    // the 9999 case shows.
    exec("DELETE FROM certificates; DELETE FROM document_counters");
    for (const std::string& n : c.stored) store_number(n);
    Json detail = save(R"("kind": "presence", "date": "2026-03-14")");
    EXPECT_EQ(detail["certificate"]["number"], c.expected) << c.what;
  }
  // Prescriptions don't share the series.
  exec("DELETE FROM certificates; DELETE FROM document_counters");
  // A prescription number in the same year leaves the certificate series at 0001.
  exec("INSERT INTO prescriptions (number, patient_id, date, created_at, updated_at) VALUES "
       "('ORD-2026-0009', " + std::to_string(patient_) + ", '2026-01-01', 'c', 'u')");
  EXPECT_EQ(save(R"("kind": "presence", "date": "2026-03-14")")["certificate"]["number"],
            "CERT-2026-0001");
}

TEST_F(SaveCertificateTest, DecemberDateSavedInJanuaryTakesTheNewYear) {
  // The year comes from the clock at save time, 2027 here, not from the certificate's date.
  testing::FixedClock january(2027, 1, 1, 0, 5, 0);
  Json detail = save(R"("kind": "presence", "date": "2026-12-31")");
  EXPECT_EQ(detail["certificate"]["number"], "CERT-2027-0001");
}

// A number printed for one patient must never name another patient's
// certificate: deleting the greatest leaves a gap, in both ways of creating one.
TEST_F(SaveCertificateTest, ADeletedNumberIsNeverGivenAgain) {
  save(R"("kind": "presence", "date": "2026-03-14")");
  Json second = save(R"("kind": "presence", "date": "2026-03-14")");
  Json third = save(R"("kind": "presence", "date": "2026-03-14")");
  EXPECT_EQ(third["certificate"]["number"], "CERT-2026-0003");
  // Deleting 0003 and then 0002 leaves no higher number stored, yet the next save takes 0004.
  for (const Json* deleted : {&third, &second}) {
    EXPECT_EQ(call(*db_, "delete_certificate",
                   R"({"id": )" + (*deleted)["certificate"]["id"].dump() + "}"),
              Answer("null"));
  }
  Json next = save(R"("kind": "presence", "date": "2026-03-14")");
  EXPECT_EQ(next["certificate"]["number"], "CERT-2026-0004");
  EXPECT_EQ(call(*db_, "delete_certificate", R"({"id": )" + next["certificate"]["id"].dump() + "}"),
            Answer("null"));
  // A copy made after deleting 0004 draws 0005, so duplicating follows the same rule.
  Json copy = call_ok(*db_, "duplicate_certificate",
                      R"({"id": )" + std::to_string(scalar("SELECT MIN(id) FROM certificates")) + "}");
  EXPECT_EQ(copy["certificate"]["number"], "CERT-2026-0005");
}

TEST_F(SaveCertificateTest, ACounterAtTheLimitFailsTheSaveInFrench) {
  // The stored counter is the largest signed 64-bit value, so no next number exists.
  store_number("CERT-2026-9223372036854775807");
  EXPECT_EQ(refusal("save_certificate", input(R"("kind": "presence", "date": "2026-03-14")")),
            "Impossible d'attribuer un nouveau numéro : le compteur de l'année a atteint sa "
            "limite.");
  // Only the row written by store_number remains.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM certificates"), 1);
}


// Two copies of the program on one database file: a save that draws a number
// while the other copy is writing waits for it and draws the next number,
// rather than failing with the database's text or reusing the number.
TEST_F(SaveCertificateTest, ASaveWaitsForTheOtherCopysNumber) {
  // The other copy inserts 0001 while this save runs; the save waits and takes 0002.
  Answer answer = call_while_another_copy_writes(
      "save_certificate", input(R"("kind": "presence", "date": "2026-03-14")"),
      "INSERT INTO certificates (number, patient_id, kind, date, created_at, updated_at) "
      "VALUES ('CERT-2026-0001', ?1, 'presence', '2026-03-14', 'c', 'u')",
      patient_);
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_NE(answer->find("\"number\":\"CERT-2026-0002\""), std::string::npos) << *answer;
}

}  // namespace
}  // namespace velmora
