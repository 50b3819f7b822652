/*
 * Tests the text rules against their edge cases. They cover every White_Space code point at the
 * ends and between letters, characters that look blank but must stay, and bytes that are not
 * UTF-8. They also cover LIKE escaping, the 200-character search cut counted in composed
 * characters, and absent versus empty optional texts. Cases are table-driven, each traced by its
 * input or a label.
 */
#include "db/text_rules.h"

#include <gtest/gtest.h>

#include <string>


namespace velmora {
namespace {

// Encodes only code points below U+10000, in one to three bytes, which covers every case here;
// 0xE9 gives C3 A9.
std::string utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    s.push_back(static_cast<char>(0xC0 | (c >> 6)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    s.push_back(static_cast<char>(0xE0 | (c >> 12)));
    s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return s;
}

TEST(Trim, RemovesEveryWhiteSpaceCodePointAtBothEnds) {
  const char32_t white[] = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,
                            0xA0,   0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004,
                            0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x2028,
                            0x2029, 0x202F, 0x205F, 0x3000};
  // Pins the table's length, so a code point dropped from it fails the test.
  ASSERT_EQ(std::size(white), 25u);
  for (char32_t c : white) {
    SCOPED_TRACE(static_cast<unsigned>(c));
    const std::string w = utf8(c);
    // The white space between the letters must stay; only the runs at the ends go, including the
    // doubled run at the end.
    EXPECT_EQ(trim(w + "a" + w + "b" + w + w), "a" + w + "b");
    EXPECT_EQ(trim(w), "");
  }
}

TEST(Trim, KeepsOtherCharacters) {
  struct Case {
    std::string input;
    std::string expected;
  } cases[] = {
      {"", ""},
      {"abc", "abc"},
      {utf8(0x200B) + "x" + utf8(0x200B), utf8(0x200B) + "x" + utf8(0x200B)},  // zero width space
      {utf8(0xFEFF) + "x", utf8(0xFEFF) + "x"},                                // byte order mark
      {" été ", "été"},                            // été
      {" \xFF ", "\xFF"},            // a byte that is not UTF-8 stops the trim
      {"x\xC2", "x\xC2"},            // a cut-off sequence at the end is kept
      {"\xC2\xA0\xC2", "\xC2"},      // cut-off after a no-break space
      {"\x80 a", "\x80 a"},
  };
  // Each input holding an invalid or cut-off byte must keep everything from that byte inward.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(trim(c.input), c.expected);
  }
}

TEST(LikePattern, EscapesTheThreeSpecialCharacters) {
  struct Case {
    const char* input;
    const char* expected;
  } cases[] = {
      {"dupont", "%dupont%"},
      {"", "%%"},
      {"50%_a\\b", "%50\\%\\_a\\\\b%"},
      {"\\%", "%\\\\\\%%"},
  };
  // Each doubled backslash in these literals is one backslash, so the third case expects each of
  // percent, underscore and backslash preceded by a backslash, all between two percent signs.
  for (const Case& c : cases) EXPECT_EQ(like_pattern(c.input), c.expected) << c.input;
}

TEST(SearchText, TrimsComposesAndCutsAtTwoHundredCharacters) {
  // a200 is both a kept input and the expected cut of every longer all-a input.
  const std::string a200(200, 'a');
  const std::string e_acute = "é";
  std::string e200;
  // e200 holds 200 two-byte characters, 400 bytes, so a cut by bytes would keep only 100 of them.
  for (int i = 0; i < 200; ++i) e200 += e_acute;
  struct Case {
    const char* what;
    std::string input;
    std::string expected;
  } cases[] = {
      {"trimmed", "  Dupont\t", "Dupont"},
      {"decomposed accents composed", "He\xCC\x81le\xCC\x80ne", "Hélène"},
      {"200 characters kept", a200, a200},
      {"a pasted 50,000 characters cut", std::string(50000, 'a'), a200},
      {"25,000 percent signs cut", std::string(25000, '%'), std::string(200, '%')},
      {"cut by characters, not bytes", e200 + e_acute, e200},
      {"200 decomposed letters are 200 once composed", [] {
         std::string s;
         // 201 decomposed letters of three bytes each compose to 201 two-byte characters, of which
         // the cut keeps 200.
         for (int i = 0; i < 201; ++i) s += "e\xCC\x81";
         return s;
       }(), e200},
      {"a space left at the cut goes", std::string(199, 'a') + " b", std::string(199, 'a')},
  };
  for (const Case& c : cases) EXPECT_EQ(search_text(c.input), c.expected) << c.what;
}

TEST(OptionalText, TrimsAndTurnsEmptyIntoAbsent) {
  EXPECT_EQ(optional_text(std::optional<std::string>()), std::nullopt);
  EXPECT_EQ(optional_text(std::optional<std::string>("")), std::nullopt);
  EXPECT_EQ(optional_text("   "), std::nullopt);
  // Both characters are White_Space, so trimming empties the text and it becomes absent.
  EXPECT_EQ(optional_text("\xC2\xA0\n"), std::nullopt);
  // Only the ends are trimmed; the space between the words is kept.
  EXPECT_EQ(optional_text(std::string("  Ben Ali \t")), "Ben Ali");
  EXPECT_EQ(optional_text(std::optional<std::string>(" x ")), "x");
}

}  // namespace
}  // namespace velmora
