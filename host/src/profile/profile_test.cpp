/*
 * Tests how the Profile record is written and read. The defaults are checked as compact JSON in
 * key order. read_profile_text is strict: it fills absent keys from the defaults and refuses the
 * whole text on any fault. read_profile also takes an array of values in key order, and its
 * refusals name the faulty field. A Profile converts to Json by assignment, and to_compact_text of
 * that Json is what read_profile_text reads back.
 */
#include "profile/profile.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The compact text fixes the key names and their order, and the array form of an argument relies
// on that same order.
TEST(ProfileTest, DefaultsAreTheValuesInKeyOrder) {
  Json j = DEFAULT_PROFILE;
  EXPECT_EQ(to_compact_text(j),
            R"({"doctorName":"","specialty":"","clinic":"","address":"","phone":"","email":"",)"
            R"("license":"","logo":null,)"
            R"("footer":"Ordonnance valable pour la durée indiquée. Ne pas dépasser les doses prescrites.",)"
            R"("paperSize":"A4","accentColor":"#0f766e","showPrices":false,"defaultInstructions":""})");
  // std::string::size counts bytes, not letters, so accented letters in the footer count for more
  // than one.
  EXPECT_EQ(std::string(DEFAULT_FOOTER).size(), 83u);
}

// Unknown keys are skipped, and values are checked only for their type, so B5 is kept as the paper
// size.
TEST(ProfileTest, AbsentKeysTakeTheirDefaults) {
  auto p = read_profile_text(R"({"doctorName":"Dr Amel","paperSize":"B5","unknown":[1,2]})");
  ASSERT_TRUE(p) << p.error();
  Profile expected;
  expected.doctor_name = "Dr Amel";
  expected.paper_size = "B5";  // the host checks no value
  EXPECT_EQ(*p, expected);

  auto full = read_profile_text(R"({"logo":"data:image/png;base64,AA==","showPrices":true})");
  ASSERT_TRUE(full) << full.error();
  EXPECT_EQ(full->logo, "data:image/png;base64,AA==");
  EXPECT_TRUE(full->show_prices);

  // The default logo is null (see the expected text above), so an explicit null logo reads as the
  // default profile.
  auto with_null_logo = read_profile_text(R"({"logo":null})");
  ASSERT_TRUE(with_null_logo);
  EXPECT_EQ(*with_null_logo, DEFAULT_PROFILE);
}

// Quotes, backslashes and newlines come back unchanged after a write and a read.
TEST(ProfileTest, ReadsBackWhatItWrites) {
  Profile p;
  p.doctor_name = "Dr \"Amel\" \\ Trabelsi";
  p.logo = "data:image/png;base64,AAAA";
  p.show_prices = true;
  p.default_instructions = "Boire beaucoup d'eau.\nRepos.";
  Json j = p;
  auto back = read_profile_text(to_compact_text(j));
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, p);
}

// Each case must fail with an error that starts with 'struct Profile: '. rfind at position 0
// matches only at the very start.
TEST(ProfileTest, RefusesTheWholeTextOnAnyFault) {
  const char* cases[] = {
      R"({"showPrices":"yes"})",                     // wrong type
      R"({"doctorName":"A","doctorName":"B"})",      // a key twice
      R"({"doctorName":null})",                      // null only for logo
      R"({"footer":12})",
      R"({"doctorName":"A"} x)",                     // text after the value
      R"({"doctorName":"A"}{})",
      R"({"doctorName":)",                           // not JSON
      "",
      R"("A4")",
      R"(["Dr Amel"])",                              // an array only as an argument
      "\xEF\xBB\xBF{}",                               // a byte-order mark
      R"({"other":1,"other":2})",                    // any key twice
  };
  for (const char* text : cases) {
    auto p = read_profile_text(text);
    ASSERT_FALSE(p) << text;
    EXPECT_EQ(p.error().rfind("struct Profile: ", 0), 0u) << p.error();
  }
  // Spaces, tabs, carriage returns and newlines around the object are accepted.
  EXPECT_TRUE(read_profile_text(" \n{\"clinic\":\"C\"}\t\r\n "));
}

// An empty array gives the defaults. A shorter array fills the leading fields in the key order of
// the default text, so the ninth value is the footer and null is allowed at the eighth place, the
// logo. In the full array, the tenth to thirteenth values are the paper size, the accent color,
// showPrices and the default instructions.
TEST(ProfileTest, AnArgumentMayBeAnArrayOfAtMostOneValuePerKeyInKeyOrder) {
  auto none = read_profile(Json::array());
  ASSERT_TRUE(none) << none.error();
  EXPECT_EQ(*none, DEFAULT_PROFILE);

  auto some = read_profile(Json::parse(R"(["Dr Amel","Cardiologue","","","","","",null,"F"])"));
  ASSERT_TRUE(some) << some.error();
  Profile expected;
  expected.doctor_name = "Dr Amel";
  expected.specialty = "Cardiologue";
  expected.footer = "F";
  EXPECT_EQ(*some, expected);

  auto all = read_profile(Json::parse(
      R"(["a","b","c","d","e","f","g","data:image/png;base64,AA==","h","A5","#000000",true,"i"])"));
  ASSERT_TRUE(all) << all.error();
  EXPECT_EQ(all->logo, "data:image/png;base64,AA==");
  EXPECT_EQ(all->paper_size, "A5");
  EXPECT_TRUE(all->show_prices);
  EXPECT_EQ(all->default_instructions, "i");
}

// An array position is reported by its field name, such as specialty for the second value.
// Fourteen values overrun the thirteen fields and are refused by length.
TEST(ProfileTest, ArgumentRefusalsNameTheFieldAndWhatItTakes) {
  struct Case {
    const char* argument;
    const char* refusal;
  };
  const Case cases[] = {
      {R"({"showPrices":1})",
       "struct Profile: invalid type: an integer, expected a boolean for field `showPrices`"},
      {R"({"clinic":null})",
       "struct Profile: invalid type: null, expected a string for field `clinic`"},
      {R"({"logo":5})",
       "struct Profile: invalid type: an integer, expected a string or null for field `logo`"},
      {R"(["Dr",null])",
       "struct Profile: invalid type: null, expected a string for field `specialty`"},
      {R"(["a","b","c","d","e","f","g",null,"h","i","j",false,"k","l"])",
       "struct Profile: invalid length 14, expected 0 to 13 values"},
      {R"("A4")", "struct Profile: invalid type: a string, expected an object or an array"},
  };
  for (const Case& c : cases) {
    auto read = read_profile(Json::parse(c.argument));
    ASSERT_FALSE(read) << c.argument;
    EXPECT_EQ(read.error(), c.refusal) << c.argument;
  }
}

}  // namespace
}  // namespace velmora
