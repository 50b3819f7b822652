/*
 * Checks count_duplicate_names against a table of cases, each a short list of legacy patients and
 * the count expected; a failing case prints its name.
 */
#include "patient_import/duplicate_names.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Sets only the names and the birth date; every other field keeps its LegacyPatient default.
LegacyPatient person(std::string_view first, std::string_view last, std::string_view born) {
  LegacyPatient p;
  p.first_name = first;
  p.last_name = last;
  p.birth_date = born;
  return p;
}

// The accented case expects 2, so it passes only if É folds to é and not just ASCII letters. The
// last case would give one key, "abc", if the names were simply joined; the first name's length,
// written ahead of it, keeps them apart, so the count is 0.
TEST(CountDuplicateNames, CountsRowsThatRepeatAnEarlierNameAndBirthDate) {
  const struct {
    const char* what;
    std::vector<LegacyPatient> patients;
    int64_t expected;
  } cases[] = {
      {"two alike in another case",
       {person("Amel", "Trabelsi", "1980-05-03"), person("AMEL", "TRABELSI", "1980-05-03")}, 1},
      {"three alike count two",
       {person("Élodie", "Dupré", "1990-01-01"), person("ÉLODIE", "DUPRÉ", "1990-01-01"),
        person("élodie", "dupré", "1990-01-01")},
       2},
      {"another birth date", {person("A", "B", "1990-01-01"), person("A", "B", "1990-01-02")}, 0},
      {"no birth date never counts", {person("A", "B", ""), person("A", "B", "")}, 0},
      {"no first name never counts", {person("", "B", "1990-01-01"), person("", "B", "1990-01-01")},
       0},
      {"the names are not run together",
       {person("ab", "c", "1990-01-01"), person("a", "bc", "1990-01-01")}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(count_duplicate_names(c.patients), c.expected) << c.what;
}

}  // namespace
}  // namespace velmora
