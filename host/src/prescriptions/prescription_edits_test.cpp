/*
 * Tests duplication and deletion through the command layer, calling commands by name with JSON
 * arguments on the DocumentTest fixture's database and checking the stored rows with plain SQL.
 */
#include "prescriptions/prescription_commands.h"

#include <gtest/gtest.h>

#include "testing/document_test_fixture.h"

namespace velmora {
namespace {

using testing::call;
using testing::call_ok;

class PrescriptionEditsTest : public testing::DocumentTest {};

// The source is a 2025 final and already holds ORD-2026-0007, so the copy draws 0008 in the
// current year's series; the test expects today_date() to give 2026-03-14.
TEST_F(PrescriptionEditsTest, DuplicatesLastYearsFinalAsTodaysDraft) {
  const int64_t patient = add_patient("Amira", "Ben Salah");
  exec("INSERT INTO prescriptions (number, patient_id, date, diagnosis, notes, status, "
       "doctor_snapshot, created_at, updated_at) VALUES ('ORD-2025-0042', " +
       std::to_string(patient) + ", '2025-11-20', 'Angine', 'Repos', 'final', '{\"a\":1}', "
       "'2025-11-20T09:00:00+01:00', '2025-11-20T09:00:00+01:00')");
  const int64_t source = scalar("SELECT id FROM prescriptions");
  // Lines are inserted with sort_order 1 before 0, so the pairwise comparison below shows the copy
  // keeps the printed order, not the insertion order.
  exec("INSERT INTO prescription_items (prescription_id, medication_id, medication_name, dci, "
       "posology, sort_order) VALUES (" + std::to_string(source) + ", 12, 'Second', 'D2', "
       "'2 cp', 1), (" + std::to_string(source) + ", NULL, 'First', NULL, '1 cp', 0)");
  add_prescription(patient, "ORD-2026-0007", "2026-02-01");
  const std::string by_id = R"({"id": )" + std::to_string(source) + "}";
  // Taken before the copy, so that the check after it shows the source was left unchanged.
  Json before = call_ok(*db_, "get_prescription", by_id);

  Json copy = call_ok(*db_, "duplicate_prescription", by_id);
  const Json& p = copy["prescription"];
  EXPECT_NE(p["id"], source);
  EXPECT_EQ(p["number"], "ORD-2026-0008");
  EXPECT_EQ(p["status"], "draft");
  EXPECT_EQ(p["date"], "2026-03-14");
  EXPECT_EQ(p["diagnosis"], "Angine");
  EXPECT_EQ(p["notes"], "Repos");
  EXPECT_EQ(p["doctorSnapshot"], "{\"a\":1}");
  EXPECT_EQ(p["createdAt"], p["updatedAt"]);
  ASSERT_EQ(copy["items"].size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    Json line = copy["items"][i];
    Json original = before["items"][i];
    // Each copied line must have a new id and otherwise match its source line field for field.
    EXPECT_NE(line["id"], original["id"]);
    line.erase("id");
    original.erase("id");
    EXPECT_EQ(line, original);
  }
  EXPECT_EQ(call_ok(*db_, "get_prescription", by_id), before);

  EXPECT_EQ(refusal("duplicate_prescription", R"({"id": 999})"), "Ordonnance introuvable.");
}

// The fifth argument of add_prescription sets how many lines it adds: one and three here.
TEST_F(PrescriptionEditsTest, DeleteTakesTheLinesAndFreesTheGreatestNumber) {
  const int64_t patient = add_patient("Amira", "Ben Salah");
  add_prescription(patient, "ORD-2026-0001", "2026-03-01", "final", 1);
  const int64_t last = add_prescription(patient, "ORD-2026-0002", "2026-03-02", "final", 3);
  EXPECT_EQ(call(*db_, "delete_prescription", R"({"id": )" + std::to_string(last) + "}"),
            Answer("null"));
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM prescription_items WHERE prescription_id = " +
                   std::to_string(last)),
            0);
  // Only the line of ORD-2026-0001 is left.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM prescription_items"), 1);
  EXPECT_EQ(call(*db_, "delete_prescription", R"({"id": 999})"), Answer("null"));

  Json again = call_ok(*db_, "save_prescription",
                       R"({"input": {"patientId": )" + std::to_string(patient) +
                           R"(, "date": "2026-03-14", "status": "draft", "items": []}})");
  // Numbers come from the rows that remain, so deleting ORD-2026-0002 makes that number the next
  // one drawn again.
  EXPECT_EQ(again["prescription"]["number"], "ORD-2026-0002");
}

}  // namespace
}  // namespace velmora
