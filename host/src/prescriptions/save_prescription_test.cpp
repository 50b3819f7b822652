/*
 * Exercises save_prescription through the command call, with JSON arguments, on a document fixture
 * whose SetUp adds one patient. The cases cover the order of the checks and the fact that a
 * refused save writes nothing. They also cover how texts are trimmed and blank lines dropped, and
 * how an update replaces every line while keeping the number and creation time. Further cases show
 * how the yearly ORD number follows the clock and is never drawn twice, that a failing line rolls
 * the whole save back, and that a save waits for another copy writing the same file.
 */
#include "prescriptions/prescription_commands.h"

#include <gtest/gtest.h>

#include <set>

#include "testing/document_test_fixture.h"

namespace velmora {
namespace {

using testing::call;
using testing::call_ok;

class SavePrescriptionTest : public testing::DocumentTest {
 protected:
  void SetUp() override { patient_ = add_patient("Amira", "Ben Salah"); }

  // The save's `input` for this test's patient, with the given extra members.
  std::string input(const std::string& members) {
    // Prefixes the fixture patient's id to the given members, which must be further object members
    // without a leading comma: members `"status": "draft"` give `{"input": {"patientId": N,
    // "status": "draft"}}`.
    return R"({"input": {"patientId": )" + std::to_string(patient_) + ", " + members + "}}";
  }

  // Fails the test unless the command succeeds, and gives its answer as JSON.
  Json save(const std::string& members) { return call_ok(*db_, "save_prescription", input(members)); }

  int64_t patient_ = 0;
};

TEST_F(SavePrescriptionTest, ChecksInOrderAndWritesNothingOnFailure) {
  struct Case {
    const char* what;
    std::string args;
    const char* message;
  };
  const std::string lines_message =
      "Ajoutez au moins un médicament à l'ordonnance.";
  // Each case isolates one check: blank dates still report the lines first, a capital or spaced
  // "draft" counts as final, an unknown patient wins over an unknown id, and decoding errors name
  // the argument and the command.
  const Case cases[] = {
      {"final with only blank names",
       input(R"("date": "2026-03-14", "status": "final",
                "items": [{"medicationName": "  ", "dci": "X"}, {"medicationName": ""}])"),
       lines_message.c_str()},
      {"lines before date", input(R"("date": " ", "status": "final", "items": [])"),
       lines_message.c_str()},
      {"capital D is final", input(R"("date": "2026-03-14", "status": "Draft", "items": [])"),
       lines_message.c_str()},
      {"leading space is final", input(R"("date": "2026-03-14", "status": " draft", "items": [])"),
       lines_message.c_str()},
      {"blank date", input(R"("date": " \t", "status": "draft", "items": [])"),
       "La date de l'ordonnance est obligatoire."},
      {"unknown patient",
       R"({"input": {"patientId": 999, "date": "2026-03-14", "status": "draft", "items": []}})",
       "Sélectionnez un patient valide."},
      {"patient before id",
       R"({"input": {"id": 555, "patientId": 999, "date": "2026-03-14", "status": "draft",
                     "items": []}})",
       "Sélectionnez un patient valide."},
      {"unknown id", input(R"("id": 555, "date": "2026-03-14", "status": "draft", "items": [])"),
       "Ordonnance introuvable."},
      {"undecodable input", R"({"input": {"patientId": 1, "date": "2026-03-14", "status": "final"}})",
       "invalid argument `input` of command `save_prescription`: struct PrescriptionInput: "
       "missing field `items`"},
      {"a status given twice",
       input(R"("date": "2026-03-14", "status": "draft", "items": [], "status": "final")"),
       "invalid argument `input` of command `save_prescription`: Texte JSON illisible : la clé "
       "« status » est donnée deux fois."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(refusal("save_prescription", c.args), c.message) << c.what;
  }
  // None of the refused saves left a row or a line behind.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM prescriptions"), 0);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM prescription_items"), 0);
}

TEST_F(SavePrescriptionTest, StoresADraftWithoutLinesAndNumbersIt) {
  Json detail = save(R"("date": "2026-03-14", "status": "draft", "items": [])");
  const Json& p = detail["prescription"];
  // The fixture's clock is in 2026, so the first number of that year is drawn.
  EXPECT_EQ(p["number"], "ORD-2026-0001");
  EXPECT_EQ(p["status"], "draft");
  // A new row takes one timestamp for both of its times.
  EXPECT_EQ(p["createdAt"], p["updatedAt"]);
  EXPECT_EQ(detail["items"], Json::array());
  EXPECT_EQ(detail["patient"]["id"], patient_);
  EXPECT_EQ(detail["patient"]["lastName"], "Ben Salah");
  // The detail's keys and the prescription's keys come out in a fixed order.
  std::vector<std::string> keys;
  for (auto& [key, value] : detail.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"prescription", "patient", "items"}));
  keys.clear();
  for (auto& [key, value] : p.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "number", "patientId", "date", "diagnosis",
                                            "notes", "status", "doctorSnapshot", "createdAt",
                                            "updatedAt"}));
}

TEST_F(SavePrescriptionTest, TrimsTextsDropsBlankLinesAndKeepsTheOrder) {
  // The third line is given as an array of its values in field order; the second line's name holds
  // only blank characters, so that line is dropped.
  Json detail = save(R"("date": " 2026-03-14 ", "diagnosis": "  Angine ", "notes": "   ",
      "doctorSnapshot": "{\"doctorName\":\"Dr K\"}", "status": "final",
      "items": [{"medicationName": "  Doliprane 500 ", "medicationId": 987654, "dci": "  ",
                 "dosage": " 500 mg ", "posology": "1 cp x 3"},
                {"medicationName": " \u00a0", "dosage": "dropped"},
                [null, "Sirop", "DCI", null, null, " 5 jours ", "1 flacon", " après repas "]])");
  const Json& p = detail["prescription"];
  EXPECT_EQ(p["date"], "2026-03-14");
  EXPECT_EQ(p["diagnosis"], "Angine");
  // Notes made only of blanks are stored absent.
  EXPECT_TRUE(p["notes"].is_null());
  EXPECT_EQ(p["status"], "final");
  EXPECT_EQ(p["doctorSnapshot"], "{\"doctorName\":\"Dr K\"}");
  const Json& items = detail["items"];
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]["medicationId"], 987654);  // kept although no such medication
  EXPECT_EQ(items[0]["medicationName"], "Doliprane 500");
  // A blank dci is stored absent.
  EXPECT_TRUE(items[0]["dci"].is_null());
  EXPECT_EQ(items[0]["dosage"], "500 mg");
  EXPECT_EQ(items[0]["sortOrder"], 0);
  EXPECT_TRUE(items[1]["medicationId"].is_null());
  EXPECT_EQ(items[1]["duration"], "5 jours");
  EXPECT_EQ(items[1]["instructions"], "après repas");
  // The array line is second in the stored order because the blank line before it was dropped.
  EXPECT_EQ(items[1]["sortOrder"], 1);
}

TEST_F(SavePrescriptionTest, ReplacesAllLinesAndKeepsNumberAndCreation) {
  Json first = save(R"("date": "2026-03-14", "status": "final", "doctorSnapshot": "{}",
      "items": [{"medicationName": "A"}, {"medicationName": "B"}, {"medicationName": "C"},
                {"medicationName": "D"}, {"medicationName": "E"}])");
  const int64_t id = first["prescription"]["id"];
  std::set<int64_t> old_ids;
  // The first save's line ids, used below to show that the update inserts new lines.
  for (const Json& item : first["items"]) old_ids.insert(item["id"].get<int64_t>());

  // Advancing the fixture clock makes updatedAt differ from the first save's.
  clock_.advance_seconds(90);
  Json second = save(R"("id": )" + std::to_string(id) + R"(, "date": "2026-03-15",
      "status": "final", "items": [{"medicationName": "E"}, {"medicationName": "C"},
                                   {"medicationName": "A"}])");
  const Json& p = second["prescription"];
  EXPECT_EQ(p["id"], id);
  EXPECT_EQ(p["number"], first["prescription"]["number"]);
  EXPECT_EQ(p["createdAt"], first["prescription"]["createdAt"]);
  EXPECT_NE(p["updatedAt"], first["prescription"]["updatedAt"]);
  EXPECT_EQ(p["date"], "2026-03-15");
  EXPECT_TRUE(p["doctorSnapshot"].is_null());  // absent snapshot clears the stored one
  ASSERT_EQ(second["items"].size(), 3u);
  const char* names[] = {"E", "C", "A"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(second["items"][i]["sortOrder"], i);
    EXPECT_EQ(second["items"][i]["medicationName"], names[i]);
    // No line id survives: the update deletes the old lines and inserts the three given ones in
    // their new order.
    EXPECT_FALSE(old_ids.count(second["items"][i]["id"].get<int64_t>()));
  }
  // Only the new lines and the one prescription remain.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM prescription_items"), 3);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM prescriptions"), 1);
}

TEST_F(SavePrescriptionTest, NumbersByTheClockAtSaveTime) {
  struct Case {
    const char* what;
    const char* stored;  // a number already in the table, or null
    const char* expected;
  };
  // A counter past 9999 widens beyond four digits, a counter that is not a number is ignored, and
  // last year's numbers don't count toward this year.
  const Case cases[] = {
      {"first of the year", nullptr, "ORD-2026-0001"},
      {"after 9999", "ORD-2026-9999", "ORD-2026-10000"},
      {"after 10000", "ORD-2026-10000", "ORD-2026-10001"},
      {"unreadable counter", "ORD-2026-abc", "ORD-2026-0001"},
      {"last year's high counter", "ORD-2025-0777", "ORD-2026-0001"},
  };
  for (const Case& c : cases) {
    // Each case starts with no prescriptions and no counters, so only its stored number can raise
    // the next one.
    exec("DELETE FROM prescriptions; DELETE FROM document_counters");
    if (c.stored) {
      exec("INSERT INTO prescriptions (number, patient_id, date, created_at, updated_at) VALUES ('" +
           std::string(c.stored) + "', " + std::to_string(patient_) + ", '2026-01-01', 'x', 'x')");
    }
    // The date is in 2025, but the number takes the clock's year, 2026.
    Json detail = save(R"("date": "2025-12-31", "status": "draft", "items": [])");
    EXPECT_EQ(detail["prescription"]["number"], c.expected) << c.what;
  }
}

// A number printed for one patient must never name another patient's
// prescription: deleting the greatest leaves a gap, in both ways of creating one.
TEST_F(SavePrescriptionTest, ADeletedNumberIsNeverGivenAgain) {
  save(R"("date": "2026-03-14", "status": "draft", "items": [])");
  Json second = save(R"("date": "2026-03-14", "status": "draft", "items": [])");
  EXPECT_EQ(second["prescription"]["number"], "ORD-2026-0002");
  // Deleting the greatest number, 0002, does not let the next save draw it again.
  EXPECT_TRUE(call(*db_, "delete_prescription",
                   R"({"id": )" + second["prescription"]["id"].dump() + "}"));
  Json next = save(R"("date": "2026-03-14", "status": "draft", "items": [])");
  EXPECT_EQ(next["prescription"]["number"], "ORD-2026-0003");
  EXPECT_TRUE(call(*db_, "delete_prescription",
                   R"({"id": )" + next["prescription"]["id"].dump() + "}"));
  // A duplicate of the remaining first prescription also draws past the deleted 0003.
  Json copy = call_ok(*db_, "duplicate_prescription",
                      R"({"id": )" + std::to_string(scalar("SELECT MIN(id) FROM prescriptions")) + "}");
  EXPECT_EQ(copy["prescription"]["number"], "ORD-2026-0004");
}

TEST_F(SavePrescriptionTest, DecemberDateSavedInJanuaryTakesTheNewYear) {
  testing::FixedClock january(2027, 1, 2, 8, 0, 0);
  Json detail = save(R"("date": "2026-12-31", "status": "draft", "items": [])");
  // The number follows the clock's year, while the stored date stays as given.
  EXPECT_EQ(detail["prescription"]["number"], "ORD-2027-0001");
  EXPECT_EQ(detail["prescription"]["date"], "2026-12-31");
}

TEST_F(SavePrescriptionTest, ACounterAtTheLimitFailsTheSaveInFrench) {
  // A stored number at the greatest 64-bit counter, 9223372036854775807, leaves no next number.
  exec("INSERT INTO prescriptions (number, patient_id, date, created_at, updated_at) VALUES "
       "('ORD-2026-9223372036854775807', " + std::to_string(patient_) + ", '2026-01-01', 'x', 'x')");
  EXPECT_EQ(refusal("save_prescription",
                    input(R"("date": "2026-03-14", "status": "draft", "items": [])")),
            "Impossible d'attribuer un nouveau numéro : le compteur de l'année a atteint sa "
            "limite.");
  // Only the seeded row is in the table; the refused save added none.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM prescriptions"), 1);
}

TEST_F(SavePrescriptionTest, AFailingLineRollsTheWholeSaveBack) {
  Json first = save(R"("date": "2026-03-14", "diagnosis": "Avant", "status": "final",
                       "items": [{"medicationName": "A"}, {"medicationName": "B"}])");
  const int64_t id = first["prescription"]["id"];
  // The trigger aborts any insert of a line named boom with the text "disk full", which the save
  // passes on as its refusal.
  exec("CREATE TRIGGER refuse_boom BEFORE INSERT ON prescription_items "
       "WHEN NEW.medication_name = 'boom' BEGIN SELECT RAISE(ABORT, 'disk full'); END");

  // A creation fails on its second line, after the first line was inserted.
  EXPECT_EQ(refusal("save_prescription",
                    input(R"("date": "2026-03-14", "status": "final",
                             "items": [{"medicationName": "C"}, {"medicationName": "boom"}])")),
            "disk full");
  // An update fails after its row was updated and its old lines deleted.
  EXPECT_EQ(refusal("save_prescription",
                    input(R"("id": )" + std::to_string(id) + R"(, "date": "2026-03-20",
                             "diagnosis": "Après", "status": "final",
                             "items": [{"medicationName": "boom"}])")),
            "disk full");

  EXPECT_EQ(scalar("SELECT COUNT(*) FROM prescriptions"), 1);
  // The row and both of its lines are as they were before the failed update.
  Json kept = call_ok(*db_, "get_prescription", R"({"id": )" + std::to_string(id) + "}");
  EXPECT_EQ(kept["prescription"]["diagnosis"], "Avant");
  EXPECT_EQ(kept["prescription"]["date"], "2026-03-14");
  ASSERT_EQ(kept["items"].size(), 2u);
  EXPECT_EQ(kept["items"][1]["medicationName"], "B");
  // The number drawn by the failed creation was not kept either.
  Json next = save(R"("date": "2026-03-14", "status": "draft", "items": [])");
  // The number is 0002, not 0003, because the number drawn by the failed creation was rolled back
  // with it.
  EXPECT_EQ(next["prescription"]["number"], "ORD-2026-0002");
}


// Two copies of the program on one database file: a save that draws a number
// while the other copy is writing waits for it and draws the next number,
// rather than failing with the database's text or reusing the number.
TEST_F(SavePrescriptionTest, ASaveWaitsForTheOtherCopysNumber) {
  // The other copy writes the 0001 row in a transaction while this save runs; the save must wait
  // and then draw 0002.
  Answer answer = call_while_another_copy_writes(
      "save_prescription", input(R"("date": "2026-03-14", "status": "draft", "items": [])"),
      "INSERT INTO prescriptions (number, patient_id, date, created_at, updated_at) "
      "VALUES ('ORD-2026-0001', ?1, '2026-03-14', 'c', 'u')",
      patient_);
  ASSERT_TRUE(answer) << answer.error();
  // The answer is JSON text, searched for the expected number.
  EXPECT_NE(answer->find("\"number\":\"ORD-2026-0002\""), std::string::npos) << *answer;
}

}  // namespace
}  // namespace velmora
