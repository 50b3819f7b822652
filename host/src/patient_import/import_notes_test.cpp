/*
 * Table tests of manual_note_lines and rebuilt_notes; each failure prints the notes the case
 * started from.
 */
#include "patient_import/import_notes.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

// Joins with "|", so an empty kept line shows as two bars side by side, and no kept lines at all
// as "".
std::string joined(const std::vector<std::string_view>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) out += "|";
    out += lines[i];
  }
  return out;
}

// These cases pin the matching rules. A label must match exactly in case and spacing, so "Ancien
// dossier:12" and "ancien dossier : 3" stay. A lone carriage return doesn't split a line. "\r\n"
// loses its "\r", so "Suivi tension\r\n" keeps "Suivi tension" and a trailing empty line.
TEST(ManualNoteLines, KeepsWhatAPersonWroteAndDropsGeneratedLines) {
  const struct {
    const char* notes;
    const char* manual;  // kept lines joined by "|"
  } cases[] = {
      {"Allergie pénicilline\nAncien dossier : 0042", "Allergie pénicilline"},
      {"  N° sécurité sociale : 12\r\nSuivi tension\r\n", "Suivi tension|"},
      {"Téléphone mobile : 98\nTéléphone fixe : 71\nÂge indiqué dans l'ancien logiciel : 4 ans",
       ""},
      {"Prénom manquant dans l'ancien logiciel.\n Nom manquant dans l'ancien logiciel. \nok", "ok"},
      {"Nom manquant dans l'ancien logiciel. (vu)", "Nom manquant dans l'ancien logiciel. (vu)"},
      {"Ancien dossier:12\nancien dossier : 3", "Ancien dossier:12|ancien dossier : 3"},
      {"a\n\n  b  ", "a||  b  "},
      {"x\ry", "x\ry"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(joined(manual_note_lines(c.notes)), c.manual) << c.notes;
  }
}

// The last case shows a "\r\n" in the stored notes becoming a plain line feed, and the old mobile
// line replaced by the new one rather than kept beside it.
TEST(RebuiltNotes, PutsManualLinesFirstAndReplacesGeneratedOnes) {
  const struct {
    const char* existing;
    const char* generated;
    const char* expected;  // "" is NULL
  } cases[] = {
      {"Allergie pénicilline\nAncien dossier : 0042", "N° sécurité sociale : 1 2",
       "Allergie pénicilline\nN° sécurité sociale : 1 2"},
      {"\n  Suivi  \nAncien dossier : 7\n", "", "Suivi"},
      {"Ancien dossier : 7\nTéléphone mobile : 98", "", ""},
      {"", "Téléphone mobile : 98", "Téléphone mobile : 98"},
      {"", "", ""},
      {"Note\r\nTéléphone mobile : 1", "Téléphone mobile : 2", "Note\nTéléphone mobile : 2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rebuilt_notes(c.existing, c.generated), c.expected) << c.existing;
  }
}

}  // namespace
}  // namespace velmora
