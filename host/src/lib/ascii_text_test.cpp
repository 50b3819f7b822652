#include "lib/ascii_text.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(AsciiText, OnlyAsciiLettersChangeCase) {
  EXPECT_EQ(ascii_lowered("Image/SVG+XML"), "image/svg+xml");
  // É (C3 89) and the bytes around Z and a stay as they are.
  EXPECT_EQ(ascii_lowered("É@[`{Z"), "É@[`{z");
}

TEST(AsciiText, ComparesIgnoringAsciiCase) {
  struct Case {
    std::string_view text, other;
    bool equal, starts;
  };
  const Case cases[] = {
      {"UTF8", "utf8", true, true},
      {"utf8", "UTF8", true, true},
      {"Latin1", "latin", false, true},
      {"lat", "latin", false, false},
      {"ÉTÉ", "été", false, false},
      {"", "", true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(equals_ignoring_ascii_case(c.text, c.other), c.equal) << c.text;
    EXPECT_EQ(starts_with_ignoring_ascii_case(c.text, c.other), c.starts) << c.text;
  }
}

TEST(AsciiText, OrdersIgnoringAsciiCaseAsTheDatabaseDoes) {
  struct Case {
    std::string_view a, b;
    int order;
  };
  const Case cases[] = {
      {"abc", "ABC", 0},
      {"Ab", "abc", -1},   // the shorter first
      {"ABD", "abc", 1},
      {"Zed", "Éa", -1},   // bytes above ASCII come after, as unsigned
      {"Éa", "éa", -1},    // C3 89 before C3 A9: no case beyond ASCII
      {"_", "a", -1},      // '_' (5F) before 'a' (61), though after 'A' (41)
      {"", "", 0},
  };
  for (const Case& c : cases) {
    const int got = compare_ignoring_ascii_case(c.a, c.b);
    EXPECT_EQ((got > 0) - (got < 0), c.order) << c.a << " / " << c.b;
    const int back = compare_ignoring_ascii_case(c.b, c.a);
    EXPECT_EQ((back > 0) - (back < 0), -c.order) << c.b << " / " << c.a;
  }
}

}  // namespace
}  // namespace velmora
