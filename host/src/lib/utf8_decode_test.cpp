/*
 * Checks decode_utf8_as_page against page decodings of leading marks and of cut, overlong,
 * surrogate and out-of-range sequences and stray bytes. Cross-checks is_well_formed_utf8 against
 * whether the decoding holds any U+FFFD. Checks the value and length that code_point_at gives for
 * each kind of sequence.
 */
#include "lib/utf8_decode.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

const std::string kFFFD = "\xEF\xBF\xBD";

// The expected texts are what the web platform's decoder gives for the same
// bytes (checked against TextDecoder).
TEST(DecodeUtf8AsPage, GivesTheTextThePageWouldHaveRead) {
  // With 70 x's, the first 64 bytes pass as one ASCII block; the next 64 bytes take in the é, so
  // from there the scan steps one sequence at a time and reaches the FF.
  const std::string block(70, 'x');  // longer than one ASCII run checked at a time
  struct Case {
    const char* what;
    std::string bytes;
    std::string text;
  } cases[] = {
      {"well-formed text", "Amel Bén 😀", "Amel Bén 😀"},
      {"empty", "", ""},
      {"one leading byte-order mark dropped", "\xEF\xBB\xBF" "ab", "ab"},
      {"only the first of two", "\xEF\xBB\xBF\xEF\xBB\xBF" "ab", "\xEF\xBB\xBF" "ab"},
      {"a Latin-1 letter", "caf\xE9", "caf" + kFFFD},
      {"a bad continuation is read again", "\xE2\x28\xA1", kFFFD + "(" + kFFFD},
      {"cut at the end", "a\xE2\x82", "a" + kFFFD},
      {"a lone leading byte", "\xC3", kFFFD},
      {"a byte that starts nothing", "\xFF", kFFFD},
      {"a surrogate", "\xED\xA0\x80", kFFFD + kFFFD + kFFFD},
      {"an overlong form", "\xC0\xAF", kFFFD + kFFFD},
      {"above U+10FFFF", "\xF4\x90\x80\x80", kFFFD + kFFFD + kFFFD + kFFFD},
      {"stray continuations", "\x80\xBF", kFFFD + kFFFD},
      {"after a long ASCII run", block + "é\xFF" + block, block + "é" + kFFFD + block},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode_utf8_as_page(c.bytes), c.text) << c.what;
    // This cross-check holds only because no input contains a literal U+FFFD, so a replacement
    // character in the output always marks a malformed input.
    EXPECT_EQ(is_well_formed_utf8(c.bytes), c.text.find(kFFFD) == std::string::npos) << c.what;
  }
}

TEST(Utf8Decode, CodePointAtReadsOneCharacter) {
  struct Case {
    const char* what;
    std::string_view bytes;
    std::optional<char32_t> code_point;
    size_t length;
  };
  // A malformed sequence always reports a length of 1, not the maximal subpart that the page
  // decoder replaces, so a caller moves forward one byte at a time.
  const Case cases[] = {
      {"ASCII", "a", U'a', 1},
      {"two bytes", "é", U'\u00E9', 2},
      {"three bytes", "\xE2\x80\xAF", U'\u202F', 3},
      {"four bytes", "😀", U'\U0001F600', 4},
      {"an overlong form", "\xC0\x8C", std::nullopt, 1},
      {"a surrogate", "\xED\xA0\x80", std::nullopt, 1},
      {"above U+10FFFF", "\xF4\x90\x80\x80", std::nullopt, 1},
      {"cut at the end", "\xE2\x80", std::nullopt, 1},
      {"a stray continuation", "\x80", std::nullopt, 1},
  };
  for (const Case& c : cases) {
    // length starts at 0 so that a call which never set it fails the length check.
    size_t length = 0;
    EXPECT_EQ(code_point_at(c.bytes, 0, length), c.code_point) << c.what;
    EXPECT_EQ(length, c.length) << c.what;
  }
}

}  // namespace
}  // namespace velmora
