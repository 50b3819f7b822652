/*
 * Checks read_prescription_input on both accepted shapes, an object by key and an array in field
 * order. It also checks the exact refusal text for missing fields, wrong types, an out-of-range
 * integer and wrong shapes of the record and of its lines.
 */
#include "prescriptions/prescription_input.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// An unknown key is ignored, null and an absent optional both give no value, texts stay untrimmed
// (" repos "), and one list may mix object and array lines.
TEST(PrescriptionInputTest, ReadsAnObjectByKeyAndIgnoresOtherKeys) {
  auto input = read_prescription_input(Json::parse(R"({
    "patientId": 3, "date": "2026-03-14", "status": "draft", "extra": true,
    "diagnosis": null, "notes": " repos ",
    "items": [{"medicationName": "Doliprane", "medicationId": 12, "dosage": "500 mg"},
              [null, "Libre", null, null, "1 cp", null, null, null]]})"));
  ASSERT_TRUE(input) << input.error();
  EXPECT_FALSE(input->id);
  EXPECT_EQ(input->patient_id, 3);
  EXPECT_EQ(input->date, "2026-03-14");
  EXPECT_FALSE(input->diagnosis);
  EXPECT_EQ(input->notes, " repos ");
  EXPECT_EQ(input->status, "draft");
  EXPECT_FALSE(input->doctor_snapshot);
  ASSERT_EQ(input->items.size(), 2u);
  EXPECT_EQ(input->items[0].medication_id, 12);
  EXPECT_EQ(input->items[0].dosage, "500 mg");
  EXPECT_FALSE(input->items[1].medication_id);
  EXPECT_EQ(input->items[1].medication_name, "Libre");
  EXPECT_EQ(input->items[1].posology, "1 cp");
}

// The order is id, patientId, date, diagnosis, notes, status, doctorSnapshot, then items last.
TEST(PrescriptionInputTest, ReadsAnArrayInFieldOrder) {
  auto input = read_prescription_input(
      Json::parse(R"([7, 3, "2026-03-14", "d", "n", "final", "{}", []])"));
  ASSERT_TRUE(input) << input.error();
  EXPECT_EQ(input->id, 7);
  EXPECT_EQ(input->diagnosis, "d");
  EXPECT_EQ(input->doctor_snapshot, "{}");
  EXPECT_TRUE(input->items.empty());
}

// The optional fields accept null, but patientId and date refuse it. Whole floats such as 2.0 are
// still refused as integers. 9223372036854775808 is one past the largest 64-bit integer, so it is
// refused as an invalid value, not an invalid type. Errors inside a line name
// PrescriptionItemInput.
TEST(PrescriptionInputTest, RefusalsNameTheRecord) {
  struct Case {
    const char* json;
    const char* reason;
  };
  const Case cases[] = {
      {R"({"date": "d", "status": "final", "items": []})",
       "struct PrescriptionInput: missing field `patientId`"},
      {R"({"patientId": 1, "status": "final", "items": []})",
       "struct PrescriptionInput: missing field `date`"},
      {R"({"patientId": 1, "date": "d", "items": []})",
       "struct PrescriptionInput: missing field `status`"},
      {R"({"patientId": 1, "date": "d", "status": "final"})",
       "struct PrescriptionInput: missing field `items`"},
      {R"({"patientId": 1.5, "date": "d", "status": "final", "items": []})",
       "struct PrescriptionInput: invalid type: a floating-point number, expected a 64-bit "
       "integer for field `patientId`"},
      {R"({"patientId": "1", "date": "d", "status": "final", "items": []})",
       "struct PrescriptionInput: invalid type: a string, expected a 64-bit integer for field "
       "`patientId`"},
      {R"({"patientId": null, "date": "d", "status": "final", "items": []})",
       "struct PrescriptionInput: invalid type: null, expected a 64-bit integer for field "
       "`patientId`"},
      {R"({"patientId": 9223372036854775808, "date": "d", "status": "final", "items": []})",
       "struct PrescriptionInput: invalid value: integer 9223372036854775808, expected a 64-bit "
       "integer for field `patientId`"},
      {R"({"id": 2.0, "patientId": 1, "date": "d", "status": "final", "items": []})",
       "struct PrescriptionInput: invalid type: a floating-point number, expected a 64-bit "
       "integer or null for field `id`"},
      {R"({"patientId": 1, "date": null, "status": "final", "items": []})",
       "struct PrescriptionInput: invalid type: null, expected a string for field `date`"},
      {R"({"patientId": 1, "date": "d", "notes": 4, "status": "final", "items": []})",
       "struct PrescriptionInput: invalid type: an integer, expected a string or null for field "
       "`notes`"},
      {R"({"patientId": 1, "date": "d", "status": "final", "items": {}})",
       "struct PrescriptionInput: invalid type: an object, expected an array for field `items`"},
      {R"({"patientId": 1, "date": "d", "status": "final", "items": [{"dci": "x"}]})",
       "struct PrescriptionItemInput: missing field `medicationName`"},
      {R"({"patientId": 1, "date": "d", "status": "final",
           "items": [{"medicationName": "a", "medicationId": 0.5}]})",
       "struct PrescriptionItemInput: invalid type: a floating-point number, expected a 64-bit "
       "integer or null for field `medicationId`"},
      {R"({"patientId": 1, "date": "d", "status": "final", "items": ["a"]})",
       "struct PrescriptionItemInput: invalid type: a string, expected an object or an array"},
      {R"([1, 2, "d"])", "struct PrescriptionInput: invalid length 3, expected 8 values"},
      {R"("text")",
       "struct PrescriptionInput: invalid type: a string, expected an object or an array"},
  };
  // Every case must be refused with exactly its text; the JSON is printed to show which case
  // failed.
  for (const Case& c : cases) {
    auto input = read_prescription_input(Json::parse(c.json));
    ASSERT_FALSE(input) << c.json;
    EXPECT_EQ(input.error(), c.reason) << c.json;
  }
}

}  // namespace
}  // namespace velmora
