/*
 * Tests the JSON reader alone, without a database: an object is read by key and an array in field
 * order, and each wrong shape is refused with a reason naming the record.
 */
#include "patients/patient_input.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(PatientInputTest, ReadsAnObjectByKeyOrAnArrayInFieldOrder) {
  // The unknown key "other" is ignored; phone given as null and email left out both read as
  // nullopt.
  auto by_key = read_patient_input(Json::parse(
      R"({"lastName":"Ben Ali","firstName":"Sami","phone":null,"notes":"x","other":5})"));
  ASSERT_TRUE(by_key) << by_key.error();
  EXPECT_EQ(by_key->first_name, "Sami");
  EXPECT_EQ(by_key->last_name, "Ben Ali");
  EXPECT_EQ(by_key->phone, std::nullopt);
  EXPECT_EQ(by_key->email, std::nullopt);
  EXPECT_EQ(by_key->notes, "x");

  // Eleven values, one per field in table order: the two names, then the optional texts.
  auto by_position = read_patient_input(Json::parse(
      R"(["Sami","Ben Ali","C-12","1990-02-03","M","22 000 111","s@x.tn","Tunis","CNAM","Pénicilline","n"])"));
  ASSERT_TRUE(by_position) << by_position.error();
  EXPECT_EQ(by_position->clinical_record, "C-12");
  EXPECT_EQ(by_position->birth_date, "1990-02-03");
  EXPECT_EQ(by_position->sex, "M");
  EXPECT_EQ(by_position->phone, "22 000 111");
  EXPECT_EQ(by_position->email, "s@x.tn");
  EXPECT_EQ(by_position->address, "Tunis");
  EXPECT_EQ(by_position->insurance, "CNAM");
  EXPECT_EQ(by_position->allergies, "Pénicilline");
  EXPECT_EQ(by_position->notes, "n");
}

TEST(PatientInputTest, RefusesWrongShapesNamingTheRecord) {
  const char* cases[] = {
      R"({"lastName":"Ben Ali"})",                        // firstName missing
      R"({"firstName":"Sami","lastName":null})",          // required name null
      R"({"firstName":"Sami","lastName":"B","phone":5})",  // optional of the wrong type
      R"(["Sami","Ben Ali"])",                             // too few values
      R"(["a","b",null,null,null,null,null,null,null,null,null,null])",  // too many
      R"("Sami")",
      R"(null)",
  };
  for (const char* text : cases) {
    auto read = read_patient_input(Json::parse(text));
    ASSERT_FALSE(read) << text;
    // rfind from position 0 only matches at the start, so this checks the reason begins with the
    // prefix.
    EXPECT_EQ(read.error().rfind("struct PatientInput: ", 0), 0u) << read.error();
  }
}

}  // namespace
}  // namespace velmora
