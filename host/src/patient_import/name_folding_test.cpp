/*
 * Folds each pair of names with folded_names, then checks that equality and one_letter_apart each
 * give the case's expected answer.
 */
#include "patient_import/name_folding.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(NameFolding, FoldsWhatTwoDesksWriteApartAndTellsOneLetterApart) {
  const struct {
    const char* what;
    const char* first[2];
    const char* last[2];
    bool equal;
    bool one_apart;
  } cases[] = {
      {"accents and case", {"Hélène", "HELENE"}, {"Géraud", "geraud"}, true, false},
      {"a doubled letter", {"Mohammed", "Mohamed"}, {"Benali", "Benali"}, true, false},
      {"hyphens and spaces", {"Jean-Paul", "Jean Paul"}, {"Le Goff", "LeGoff"}, true, false},
      {"one letter replaced", {"Mohamad", "Mohamed"}, {"Benali", "Benali"}, false, true},
      {"one letter added", {"Jon", "John"}, {"Roux", "Roux"}, false, true},
      {"one letter added at the end", {"Ann", "Anna"}, {"Roux", "Roux"}, false, true},
      {"two letters apart", {"Marie", "Maria"}, {"Roux", "Rous"}, false, false},
      {"a name moved from one to the other",
       {"Jean Paul", "Jean"},
       {"Roux", "Paul Roux"},
       false,
       false},
      {"other people", {"Paul", "Marie"}, {"Roux", "Roux"}, false, false},
  };
  for (const auto& c : cases) {
    const std::u32string a = folded_names(c.first[0], c.last[0]);
    const std::u32string b = folded_names(c.first[1], c.last[1]);
    // The zero kept between the names matters here: "Jean Paul"/"Roux" folds to jeanpaul, zero,
    // roux and "Jean"/"Paul Roux" to jean, zero, paulroux, which differ although their letters run
    // the same.
    EXPECT_EQ(a == b, c.equal) << c.what;
    EXPECT_EQ(one_letter_apart(a, b), c.one_apart) << c.what;
    // Both orders are checked because one_letter_apart swaps its arguments so that the shorter
    // comes first, and "Jon"/"John" must give the same answer either way round.
    EXPECT_EQ(one_letter_apart(b, a), c.one_apart) << c.what;
  }
}

}  // namespace
}  // namespace velmora
