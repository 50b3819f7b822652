/*
 * Checks nfc_text against a table of inputs paired with their expected composed outputs. Checks
 * first_characters on ASCII, two-byte and four-byte characters, with counts of zero and counts
 * past the end.
 */
#include "lib/nfc_text.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(NfcText, ComposesDecomposedTextAndKeepsTheRest) {
  struct Case {
    const char* what;
    std::string in;
    std::string out;
  };
  // The NUL case builds its strings with explicit lengths, since a C string literal would stop at
  // the NUL.
  const Case cases[] = {
      {"decomposed e and acute accent", "He\xCC\x81le\xCC\x80ne", "Hélène"},
      {"already composed", "Hélène", "Hélène"},
      {"plain ASCII", "Ben Salah 21 rue", "Ben Salah 21 rue"},
      {"empty", "", ""},
      {"an accent on a letter without a composed form stays decomposed", "q\xCC\x81", "q\xCC\x81"},
      {"Hangul jamo compose", "\xE1\x84\x80\xE1\x85\xA1", "가"},
      {"a NUL inside is kept", std::string("e\xCC\x81\0x", 5), std::string("é\0x", 4)},
      {"malformed UTF-8 is left byte for byte", "e\xCC\x81\xFF", "e\xCC\x81\xFF"},
  };
  for (const Case& c : cases) EXPECT_EQ(nfc_text(c.in), c.out) << c.what;
}

TEST(FirstCharacters, CountsCodePointsAndNeverCutsOne) {
  EXPECT_EQ(first_characters("abc", 2), "ab");
  EXPECT_EQ(first_characters("abc", 3), "abc");
  EXPECT_EQ(first_characters("abc", 10), "abc");
  EXPECT_EQ(first_characters("ééé", 2), "éé");
  // The four-byte emoji counts as one character, so a count of 2 ends just after it.
  EXPECT_EQ(first_characters("a😀b", 2), "a😀");
  EXPECT_EQ(first_characters("", 0), "");
  EXPECT_EQ(first_characters("ab", 0), "");
}

}  // namespace
}  // namespace velmora
