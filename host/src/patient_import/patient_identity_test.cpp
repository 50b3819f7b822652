/*
 * Checks `same_person` against a table of stored and row identities, each with a label and the
 * verdict expected, covering a reused legacy id, a renaming, names in another case, missing birth
 * dates, placeholder names and file numbers.
 */
#include "patient_import/patient_identity.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(SamePerson, TellsAReusedKeyFromTheSamePersonChanged) {
  const struct {
    const char* what;
    // Entries given only three texts leave `clinical_record` empty, which `same_person` treats as
    // unknown, so the file number plays no part in them.
    PersonIdentity stored;
    PersonIdentity row;
    // Each verdict is the first matching case of the identity table. For the near twins, the test
    // expects the unaccented names to differ from the accented ones even lower-cased, so both
    // names differ; the birth date agrees and the file number differs, and the case for a
    // differing file number without agreeing names gives false.
    bool same;
  } cases[] = {
      {"the same names and birth date", {"Seán", "O'Brien", "1988-12-31"},
       {"Seán", "O'Brien", "1988-12-31"}, true},
      {"an id given to another person", {"Seán", "O'Brien", "1988-12-31"},
       {"Hugo", "Petit", "2010-02-02"}, false},
      {"a sibling: the last name alone agrees", {"Anne", "Petit", "1970-05-05"},
       {"Hugo", "Petit", "2010-02-02"}, false},
      {"renamed after a marriage", {"Thi", "Nguyen", "1975-03-30"},
       {"Thi", "Tran", "1975-03-30"}, true},
      {"names in another case", {"Élodie", "Dupré", "1980-01-01"},
       {"ÉLODIE", "DUPRÉ", "1980-01-01"}, true},
      {"a homonym with another birth date: a corrected date", {"Marie", "Dupont", "1950-01-01"},
       {"Marie", "Dupont", "1951-01-01"}, true},
      {"no birth date on either side, other names", {"Seán", "O'Brien", ""},
       {"Hugo", "Petit", ""}, false},
      {"no birth date on either side, renamed", {"Thi", "Nguyen", ""}, {"Thi", "Tran", ""}, true},
      {"a birth date on one side only, other names", {"Seán", "O'Brien", "1988-12-31"},
       {"Hugo", "Petit", ""}, false},
      {"no birth date, the same names", {"Jean", "Dupont", ""}, {"Jean", "Dupont", ""}, true},
      {"a stored name that stood for a missing one", {"Prénom inconnu", "Dupont", ""},
       {"Jean", "Dupont", ""}, true},
      {"placeholders and other names: nothing to compare", {"Prénom inconnu", "Nom inconnu", ""},
       {"Jean", "Dupont", ""}, true},
      {"a row without names", {"Jean", "Dupont", "1950-01-01"}, {"", "", "1960-01-01"}, true},
      {"another birth date and another first name", {"Jean", "Dupont", "1950-01-01"},
       {"Paul", "Dupont", "1980-01-01"}, false},
      {"another file number, the same names and birth date",
       {"Zoé", "Lefèvre", "2001-09-11", "D-005"}, {"Zoé", "Lefèvre", "2001-09-11", "D-006"}, true},
      {"near twins: another file number, names spelt otherwise",
       {"Zoe", "Lefevre", "2001-09-11", "D-006"}, {"Zoé", "Lefèvre", "2001-09-11", "D-005"},
       false},
      {"renamed, the same file number", {"Thi", "Nguyen", "1975-03-30", "D-003"},
       {"Thi", "Tran", "1975-03-30", "D-003"}, true},
      {"another file number, another person", {"Seán", "O'Brien", "", "D-004"},
       {"Hugo", "Petit", "", "D-104"}, false},
      {"homonyms renumbered: another birth date and another file number",
       {"Marie", "Dupont", "1950-03-01", "D-1"}, {"Marie", "Dupont", "1985-09-09", "D-2"}, false},
      {"a corrected birth date, the same file number", {"Marie", "Dupont", "1950-03-01", "D-1"},
       {"Marie", "Dupont", "1950-03-10", "D-1"}, true},
      {"a mended file number, the same birth date", {"Marie", "Dupont", "1950-03-01", "D-1"},
       {"Marie", "Dupont", "1950-03-01", "D-01"}, true},
  };
  // The label is printed only when an expectation fails, naming the failing case, and EXPECT_EQ
  // lets the remaining cases still run.
  for (const auto& c : cases) EXPECT_EQ(same_person(c.stored, c.row), c.same) << c.what;
}

}  // namespace
}  // namespace velmora
