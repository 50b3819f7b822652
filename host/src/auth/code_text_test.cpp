/*
 * Checks trimming and removal against ASCII and wider Unicode white space, and counting by code
 * point rather than by byte.
 */
#include "auth/code_text.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(CodeText, TrimsAndDropsEveryUnicodeWhiteSpace) {
  struct Case {
    const char* text;
    const char* trimmed;
    const char* without_space;
  };
  const Case cases[] = {
      {"", "", ""},
      {"   ", "", ""},
      {" a b ", "a b", "ab"},
      {"\t\n\v\f\r x", "x", "x"},
      {"\u00a0\u3000mot\u2009de\u202fpasse\u2028", "mot\u2009de\u202fpasse", "motdepasse"},
      {"\u0085\u1680é\u205f", "é", "é"},
      // Zero-width space is not White_Space: it stays.
      {"\u200bx\u200b", "\u200bx\u200b", "\u200bx\u200b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trim_white_space(c.text), c.trimmed) << c.text;
    EXPECT_EQ(remove_white_space(c.text), c.without_space) << c.text;
  }
}

TEST(CodeText, CountsCodePoints) {
  // Each é is two bytes, so these 16 bytes count as 8.
  EXPECT_EQ(count_code_points("éééééééé"), 8u);
  // The emoji is four bytes, so these 6 bytes count as 3.
  EXPECT_EQ(count_code_points("a\U0001F600b"), 3u);
}

}  // namespace
}  // namespace velmora
