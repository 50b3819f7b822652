/*
 * Table-driven check of unicode_lower on Latin accents, uncased Arabic, the Turkish dotted capital
 * I, Greek sigma inside, at the end of and alone in a word, Cyrillic, and a stray 0xFF byte kept
 * as it is.
 */
#include "patient_import/unicode_lower.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(UnicodeLower, LowerCasesEveryScriptThatHasCase) {
  const struct {
    const char* text;
    const char* lower;
  } cases[] = {
      {"BEN SALAH", "ben salah"},
      {"ÉLODIE Çelik", "élodie çelik"},
      {"ÀÂÆÈÊËÎÏÔŒÙÛÜŸ", "àâæèêëîïôœùûüÿ"},
      {"محمد", "محمد"},
      {"İSTANBUL", "i\xCC\x87stanbul"},
      {"ΟΔΥΣΣΕΥΣ", "οδυσσευς"},
      {"Σ", "σ"},
      {"ДМИТРИЙ", "дмитрий"},
      {"a\xFF" "B", "a\xFF" "b"},
  };
  for (const auto& c : cases) EXPECT_EQ(unicode_lower(c.text), c.lower) << c.text;
}

}  // namespace
}  // namespace velmora
