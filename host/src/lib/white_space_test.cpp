/*
 * Checks is_white_space on a table of code points that have the White_Space property and of nearby
 * ones that do not.
 */
#include "lib/white_space.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace velmora {
namespace {

TEST(WhiteSpace, HoldsExactlyTheWhiteSpaceProperty) {
  struct Case {
    char32_t c;
    bool white;
  };
  // The false cases include the other C0 controls and U+200B, U+180E and U+FEFF, which lack the
  // property even though some text tools treat them as space.
  const Case cases[] = {
      {U'\t', true},     {U'\r', true},     {U' ', true},      {0x85, true},
      {0xA0, true},      {0x1680, true},    {0x2000, true},    {0x200A, true},
      {0x2028, true},    {0x2029, true},    {0x202F, true},    {0x205F, true},
      {0x3000, true},    {0x08, false},     {0x0E, false},     {0x1F, false},
      {U'a', false},     {0x180E, false},   {0x200B, false},   {0xFEFF, false},
      {0xFFFD, false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_white_space(c.c), c.white) << static_cast<uint32_t>(c.c);
}

}  // namespace
}  // namespace velmora
