/*
 * Tests reading certificate input as an object or as an ordered array, and the exact refusal text
 * for a missing, mistyped or miscounted field.
 */
#include "certificates/certificate_input.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(CertificateInputTest, ReadsAnObjectOrAnArrayOfValuesInKeyOrder) {
  // Unknown keys such as days and unknown are ignored. A missing id stays absent, and null leaves
  // an optional field absent.
  auto by_key = read_certificate_input(Json::parse(
      R"({"patientId": 4, "kind": "repos", "date": "2026-03-14", "startDate": "2026-03-14",
          "endDate": null, "days": 99, "unknown": 1})"));
  ASSERT_TRUE(by_key) << by_key.error();
  EXPECT_FALSE(by_key->id);
  EXPECT_EQ(by_key->patient_id, 4);
  EXPECT_EQ(by_key->start_date, "2026-03-14");
  EXPECT_FALSE(by_key->end_date);

  // An array must give all nine values in the table's order, id first.
  auto by_order = read_certificate_input(
      Json::parse(R"([8, 4, "presence", "d", null, null, "r", "n", "{}"])"));
  ASSERT_TRUE(by_order) << by_order.error();
  EXPECT_EQ(by_order->id, 8);
  EXPECT_EQ(by_order->kind, "presence");
  EXPECT_EQ(by_order->doctor_snapshot, "{}");

  struct Case {
    const char* json;
    const char* reason;
  };
  // A string is not taken as an integer, even when it holds digits.
  const Case cases[] = {
      {R"({"kind": "repos", "date": "d"})", "struct CertificateInput: missing field `patientId`"},
      {R"({"patientId": 1, "kind": "repos"})", "struct CertificateInput: missing field `date`"},
      {R"({"patientId": 1, "kind": 3, "date": "d"})",
       "struct CertificateInput: invalid type: an integer, expected a string for field `kind`"},
      {R"({"id": "2", "patientId": 1, "kind": "repos", "date": "d"})",
       "struct CertificateInput: invalid type: a string, expected a 64-bit integer or null for "
       "field `id`"},
      {R"([1, 2])", "struct CertificateInput: invalid length 2, expected 9 values"},
  };
  for (const Case& c : cases) {
    auto input = read_certificate_input(Json::parse(c.json));
    ASSERT_FALSE(input) << c.json;
    EXPECT_EQ(input.error(), c.reason) << c.json;
  }
}

}  // namespace
}  // namespace velmora
