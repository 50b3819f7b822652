/*
 * Tests read_medication_input on both accepted shapes, by key and by position, and on several
 * wrong shapes, each of which must be refused with a message that names the record.
 */
#include "medications/medication_input.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(MedicationInputTest, ReadsAnObjectByKeyOrAnArrayInFieldOrder) {
  // isCustom is not a field and is ignored; a null refPrice gives nullopt, as an absent key would.
  auto by_key = read_medication_input(
      Json::parse(R"({"name":"Doliprane 1g","price":3,"refPrice":null,"isCustom":false})"));
  ASSERT_TRUE(by_key) << by_key.error();
  EXPECT_EQ(by_key->name, "Doliprane 1g");
  EXPECT_EQ(by_key->code, std::nullopt);
  EXPECT_EQ(by_key->price, 3.0);  // an integer is taken as a number
  EXPECT_EQ(by_key->ref_price, std::nullopt);

  // Seven values, taken in the order of kMedicationInputFields.
  auto by_position = read_medication_input(
      Json::parse(R"(["123456","Doliprane 1g","Paracétamol","E",2.5,-1.25,"O"])"));
  ASSERT_TRUE(by_position) << by_position.error();
  EXPECT_EQ(by_position->code, "123456");
  EXPECT_EQ(by_position->dci, "Paracétamol");
  EXPECT_EQ(by_position->category, "E");
  EXPECT_EQ(by_position->price, 2.5);
  EXPECT_EQ(by_position->ref_price, -1.25);
  EXPECT_EQ(by_position->ap, "O");
}

TEST(MedicationInputTest, RefusesWrongShapesNamingTheRecord) {
  // Covers a missing required name, wrong value types, a short array and a bare number.
  const char* cases[] = {
      R"({"code":"1"})",                   // name missing
      R"({"name":"A","price":"3.5"})",     // a text for a price
      R"({"name":"A","dci":false})",
      R"(["1","A","d","E",1,2])",          // six values
      R"(12)",
  };
  for (const char* text : cases) {
    auto read = read_medication_input(Json::parse(text));
    ASSERT_FALSE(read) << text;
    // rfind at position 0 checks that the message starts with the prefix.
    EXPECT_EQ(read.error().rfind("struct MedicationInput: ", 0), 0u) << read.error();
  }
}

}  // namespace
}  // namespace velmora
