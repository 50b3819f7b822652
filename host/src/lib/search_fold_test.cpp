/*
 * Pins search_fold to exact bytes for accents, ligatures, full case folding, Arabic marks, an
 * inner NUL and malformed input. Checks that folding a folded text changes nothing. Checks how
 * search_words splits a query and removes repeated words.
 */
#include "lib/search_fold.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

TEST(SearchFold, FoldsCaseAndAccentsAndSpellsOutLigatures) {
  struct Case {
    const char* what;
    std::string in;
    std::string out;
  };
  // One cut sequence anywhere makes the whole text skip Unicode folding, which is why only A and B
  // change in the malformed case.
  const Case cases[] = {
      {"accented capital", "Élodie", "elodie"},
      {"all capitals", "ÉLODIE", "elodie"},
      {"lower case without accents", "elodie", "elodie"},
      {"grave accent in capitals", "LEFÈVRE", "lefevre"},
      {"decomposed accent, as some PDF readers paste it", "E\xCC\x81lodie", "elodie"},
      {"cedilla and diaeresis", "François Noël", "francois noel"},
      {"oe ligature", "Cœur", "coeur"},
      {"oe ligature in capitals", "ŒUVRE", "oeuvre"},
      {"ae ligature", "Lætitia", "laetitia"},
      {"ae ligature in capitals", "ÆLIS", "aelis"},
      {"sharp s", "Straße", "strasse"},
      {"capital sharp s", "STRAẞE", "strasse"},
      {"dotted capital I", "İlhan", "ilhan"},
      {"Greek final sigma folds like any sigma", "ΟΔΟΣ", "οδοσ"},
      {"Arabic letters as typed", "محمد بن علي", "محمد بن علي"},
      {"Arabic short vowels are marks", "مُحَمَّد", "محمد"},
      {"digits, signs and spaces stay", "+216 22-333_444 %", "+216 22-333_444 %"},
      {"empty", "", ""},
      {"a NUL stays in its place", std::string("É\0É", 5), std::string("e\0e", 3)},
      {"malformed UTF-8 only has its ASCII lowered", "AB\xC3(", "ab\xC3("},
  };
  for (const Case& c : cases) EXPECT_EQ(search_fold(c.in), c.out) << c.what;
}

// Stored keys and query words are both folded, so folding a key a second time must give the same
// bytes, or stored keys would stop matching.
TEST(SearchFold, FoldsAFoldedTextToItself) {
  for (const char* text : {"Élodie Lefèvre", "Cœur", "STRAẞE", "مُحَمَّد", "İlhan"}) {
    const std::string once = search_fold(text);
    EXPECT_EQ(search_fold(once), once) << text;
  }
}

TEST(SearchWords, SplitsAtWhiteSpaceAndKeepsEachWordOnce) {
  struct Case {
    const char* what;
    const char* in;
    std::vector<std::string> out;
  };
  // No-break, narrow no-break and ideographic spaces split words just like an ASCII space or a
  // tab, and a query made only of them yields no words.
  const Case cases[] = {
      {"two words", "BERNARD Hugo", {"bernard", "hugo"}},
      {"any white space, inside and around", "\u00A0 Élodie\t\u202FLefèvre \n", {"elodie", "lefevre"}},
      {"a word given twice", "ben Ben BEN", {"ben"}},
      {"blank", " \u3000 ", {}},
      {"one word", "ORD-2021", {"ord-2021"}},
  };
  for (const Case& c : cases) EXPECT_EQ(search_words(c.in), c.out) << c.what;
}

}  // namespace
}  // namespace velmora
