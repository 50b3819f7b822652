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

}  // namespace
}  // namespace velmora
