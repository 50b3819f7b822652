/*
 * Checks z85_encode on known vectors and on lengths that are not a multiple of 4. Checks that
 * draw_invoke_key gives kInvokeKeyLength characters from the Z85 alphabet and a different key on
 * each draw. Checks that invoke_key_matches accepts only the whole key, exactly as given.
 */
#include "lib/z85.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "lib/invoke_key.h"

namespace velmora {
namespace {

TEST(Z85, EncodesKnownVectors) {
  struct Case {
    std::vector<uint8_t> bytes;
    std::string text;
  } cases[] = {
      {{0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B}, "HelloWorld"},
      {{}, ""},
      {{0x00, 0x00, 0x00, 0x00}, "00000"},
      {{0xFF, 0xFF, 0xFF, 0xFF}, "%nSc0"},  // 2^32-1 is the largest group
  };
  // 0xFFFFFFFF (4294967295) is below 85^5 (4437053125), so even the largest group fits in five
  // digits.
  for (const Case& c : cases) {
    EXPECT_EQ(z85_encode(c.bytes), c.text) << c.text;
  }
}

TEST(Z85, RefusesLengthsThatAreNotWholeGroups) {
  // None of these lengths is a multiple of 4; 15 is refused even though three whole groups could
  // be encoded first, because the length check comes before any encoding.
  for (size_t n : {1u, 2u, 3u, 5u, 15u}) {
    std::vector<uint8_t> bytes(n, 0x41);
    EXPECT_EQ(z85_encode(bytes), std::nullopt) << n;
  }
}

TEST(InvokeKey, IsTwentyAlphabetCharactersAndDiffersEachDraw) {
  std::set<std::string> seen;
  for (int i = 0; i < 8; ++i) {
    auto key = draw_invoke_key();
    ASSERT_TRUE(key.has_value()) << key.error();
    EXPECT_EQ(key->size(), kInvokeKeyLength);
    for (char c : *key) EXPECT_NE(kZ85Alphabet.find(c), std::string_view::npos) << c;
    seen.insert(*key);
  }
  // Eight different keys show that each draw is fresh; any repeat would shrink the set.
  EXPECT_EQ(seen.size(), 8u);
}

TEST(InvokeKey, MatchesOnlyTheWholeKey) {
  const std::string key = "HelloWorldHelloWorld";
  EXPECT_TRUE(invoke_key_matches(key, key));
  EXPECT_FALSE(invoke_key_matches(key, ""));
  EXPECT_FALSE(invoke_key_matches(key, "HelloWorldHelloWorl"));
  EXPECT_FALSE(invoke_key_matches(key, "HelloWorldHelloWorld!"));
  EXPECT_FALSE(invoke_key_matches(key, "helloWorldHelloWorld"));
  EXPECT_FALSE(invoke_key_matches(key, "HelloWorldHelloWorle"));
  // An empty key matches nothing, not even another empty key.
  EXPECT_FALSE(invoke_key_matches("", ""));
}

}  // namespace
}  // namespace velmora
