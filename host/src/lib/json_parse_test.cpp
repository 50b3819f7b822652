#include "lib/json_parse.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

// The argument reader must agree with the general JSON reader on every text:
// same value and same number kinds, or both refuse.
TEST(ParseJsonArguments, AgreesWithTheGeneralReader) {
  const std::string texts[] = {
      "{}", "[]", " { } ", "null", "true", "false", "0", "-0", "12", "-12", "3.5", "1e2", "-1E-2",
      "9223372036854775807", "9223372036854775808", "-9223372036854775808",
      "18446744073709551615", "18446744073709551616", "-9223372036854775809",
      R"({"id":1,"minutes":4294967295,"query":null})",
      R"({"a":"x","a":"y"})",
      R"({"sql":"INSERT INTO e2_pat (a) VALUES ('O''Brien');\n"})",
      R"("\" \\ \/ \b \f \n \r \t \u00e9 \u20ac \ud83d\ude00")",
      "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xD8\xB9\xD9\x84\xD9\x8A\"",
      R"({"nested":{"list":[1,[2,[3,{"k":[]}]]],"s":"abcdefghijklmnopqrstuvwxyz0123456789"}})",
      // Refused by both.
      "", " ", "{", "}", "[1,]", "{\"a\":1,}", "{'a':1}", "01", "1.", ".5", "-", "1e", "+1",
      "tru", "nul", "\"unterminated", "\"tab\there\"", "\"bad \\x escape\"", "\"\\u12\"",
      R"("\ud800")", R"("\udc00")", R"("\ud800\u0041")", "{} {}", "[1] x",
      "\"\xC3\"", "\"\xC0\xAF\"", "\"\xED\xA0\x80\"", "\"\xF5\x80\x80\x80\"", "\"\xFF\"",
      "\"\xE2\x82\"", "NaN", "Infinity",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const Json general = Json::parse(text, nullptr, false);
    const std::optional<Json> ours = parse_json_arguments(text);
    if (general.is_discarded()) {
      EXPECT_FALSE(ours.has_value()) << ours->dump();
      continue;
    }
    ASSERT_TRUE(ours.has_value());
    EXPECT_EQ(*ours, general);
    EXPECT_EQ(ours->dump(), general.dump());
    EXPECT_EQ(ours->type(), general.type());
  }
}

TEST(ParseJsonArguments, ReadsLongStringsWithEscapesAtEveryPosition) {
  // Escapes and multi-byte letters placed across the 8-byte scanning steps.
  for (size_t shift = 0; shift < 17; ++shift) {
    std::string plain(shift, 'a');
    const std::string text = "\"" + plain + "\\n" + plain + "\xC3\xA9" + plain + "\\\"" + "\"";
    SCOPED_TRACE(text);
    const std::optional<Json> ours = parse_json_arguments(text);
    ASSERT_TRUE(ours.has_value());
    EXPECT_EQ(ours->get<std::string>(), plain + "\n" + plain + "\xC3\xA9" + plain + "\"");
  }
}

TEST(ParseJsonArguments, RefusesNestingDeeperThanAnyArgument) {
  EXPECT_TRUE(parse_json_arguments(std::string(200, '[') + std::string(200, ']')).has_value());
  EXPECT_FALSE(parse_json_arguments(std::string(100000, '[') + std::string(100000, ']')));
}

}  // namespace
}  // namespace velmora
