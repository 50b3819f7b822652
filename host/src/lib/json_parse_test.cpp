#include "lib/json_parse.h"

#include <gtest/gtest.h>

#include <clocale>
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
      "12.5", "0.75", "-0.5e-3", "1.7976931348623157e308", "5e-324", "1e-400", "-1e-400",
      "0.0000000000000000000000000000000000000000001e-300", "0e999999999999",
      R"({"price":12.5,"refPrice":0.75})",
      R"({"sql":"INSERT INTO e2_pat (a) VALUES ('O''Brien');\n"})",
      R"("\" \\ \/ \b \f \n \r \t \u00e9 \u20ac \ud83d\ude00")",
      "\"café € 😀 علي\"",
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
    const std::expected<Json, std::string> ours = parse_json_arguments(text);
    if (general.is_discarded()) {
      EXPECT_FALSE(ours.has_value()) << ours->dump();
      continue;
    }
    ASSERT_TRUE(ours.has_value()) << ours.error();
    EXPECT_EQ(*ours, general);
    EXPECT_EQ(ours->dump(), general.dump());
    EXPECT_EQ(ours->type(), general.type());
  }
}

// What the general reader lets through and the arguments must not: a value
// that cannot be trusted (two equal keys, at any depth) or kept (a number no
// double holds, which it would read as infinity).
TEST(ParseJsonArguments, RefusesEqualKeysAndNumbersBeyondADoubleWithAReason) {
  struct Case {
    const char* text;
    const char* reason;
  };
  const Case cases[] = {
      {R"({"a":"x","a":"y"})", "Texte JSON illisible : la clé « a » est donnée deux fois."},
      {R"({"status":"draft","items":[],"status":"final"})",
       "Texte JSON illisible : la clé « status » est donnée deux fois."},
      {R"({"input":{"doctorName":"A","doctorName":"B"}})",
       "Texte JSON illisible : la clé « doctorName » est donnée deux fois."},
      {R"({"input":{"items":[{"dose":"1","dose":"2"}]}})",
       "Texte JSON illisible : la clé « dose » est donnée deux fois."},
      {R"({"price":1e400})", "Texte JSON illisible : le nombre 1e400 est hors limites."},
      {R"({"price":-1e400})", "Texte JSON illisible : le nombre -1e400 est hors limites."},
      {"[1.7976931348623159e308]",
       "Texte JSON illisible : le nombre 1.7976931348623159e308 est hors limites."},
      {"[100000000000000000000000000000000000000000000000000e400]",
       "Texte JSON illisible : le nombre 1000000000000000000000000000000000000000… est hors "
       "limites."},
      {R"({"a":1,})", "Texte JSON illisible à l'octet 7."},
      {"ï»¿{}", "Texte JSON illisible à l'octet 0."},
      {"", "Texte JSON illisible à l'octet 0."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::expected<Json, std::string> ours = parse_json_arguments(c.text);
    ASSERT_FALSE(ours.has_value()) << ours->dump();
    EXPECT_EQ(ours.error(), c.reason);
  }
  // Equal keys in different objects are not repeats.
  EXPECT_TRUE(parse_json_arguments(R"({"a":{"a":1},"b":[{"a":2},{"a":3}]})"));
}

// The process locale follows the desktop once the window toolkit starts; under
// a French one strtod and printf expect a decimal comma.
TEST(ParseJsonArguments, ReadsAndWritesNumbersTheSameUnderAFrenchLocale) {
  struct RestoreLocale {
    ~RestoreLocale() { std::setlocale(LC_ALL, "C"); }
  } restore;
  ASSERT_NE(std::setlocale(LC_ALL, "fr_FR.UTF-8"), nullptr)
      << "the locale fr_FR.UTF-8 is missing: `make deps` generates it";
  ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");

  const std::expected<Json, std::string> read =
      parse_json_arguments(R"({"price":12.5,"refPrice":0.75,"tiny":1e-3,"big":1.5e300})");
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ((*read)["price"].get<double>(), 12.5);
  EXPECT_EQ((*read)["refPrice"].get<double>(), 0.75);
  EXPECT_EQ((*read)["tiny"].get<double>(), 0.001);
  EXPECT_EQ((*read)["big"].get<double>(), 1.5e300);
  EXPECT_EQ(to_compact_text(*read), R"({"price":12.5,"refPrice":0.75,"tiny":0.001,"big":1.5e+300})");
  // The general reader, which reads the compiled-in medication list and the
  // protection file, must agree.
  EXPECT_EQ(Json::parse("[12.5,0.75]").dump(), "[12.5,0.75]");
}

TEST(ParseJsonArguments, ReadsLongStringsWithEscapesAtEveryPosition) {
  // Escapes and multi-byte letters placed across the 8-byte scanning steps.
  for (size_t shift = 0; shift < 17; ++shift) {
    std::string plain(shift, 'a');
    const std::string text = "\"" + plain + "\\n" + plain + "é" + plain + "\\\"" + "\"";
    SCOPED_TRACE(text);
    const std::expected<Json, std::string> ours = parse_json_arguments(text);
    ASSERT_TRUE(ours.has_value()) << ours.error();
    EXPECT_EQ(ours->get<std::string>(), plain + "\n" + plain + "é" + plain + "\"");
  }
}

TEST(ParseJsonArguments, RefusesNestingDeeperThanAnyArgument) {
  EXPECT_TRUE(parse_json_arguments(std::string(200, '[') + std::string(200, ']')).has_value());
  EXPECT_FALSE(parse_json_arguments(std::string(100000, '[') + std::string(100000, ']')));
}

}  // namespace
}  // namespace velmora
