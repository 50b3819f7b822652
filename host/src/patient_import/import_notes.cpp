/*
 * Separates the lines a person wrote in a patient's notes from the lines imports generate, and
 * rebuilds the notes from the first with a new generated block. is_generated decides each line.
 * manual_note_lines walks the text with TextLines and keeps every other line unchanged.
 * rebuilt_notes joins those lines with the new block.
 */
#include "patient_import/import_notes.h"

#include "db/text_rules.h"
#include "db/schema.h"
#include "lib/text_lines.h"
#include "patient_import/patient_fields.h"

namespace velmora {
namespace {

// Beginnings of the lines that this and earlier imports wrote; the colon is
// the last character compared.
constexpr std::string_view kGeneratedBeginnings[] = {
    kOldFileMarker, kSocialNumberLabel, kMobileLabel, kLandlineLabel, kAgeLabel,
};
// Compared whole, so a sentence with text added after it, such as a remark, stays a manual line.
constexpr std::string_view kGeneratedLines[] = {kNoFirstNameLine, kNoLastNameLine};

// Leading spaces don't hide a generated line: "  N° sécurité sociale : 12" is still dropped.
bool is_generated(std::string_view line) {
  const std::string_view trimmed = trim_view(line);
  for (std::string_view beginning : kGeneratedBeginnings) {
    if (trimmed.starts_with(beginning)) return true;
  }
  for (std::string_view whole : kGeneratedLines) {
    if (trimmed == whole) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string_view> manual_note_lines(std::string_view notes) {
  std::vector<std::string_view> lines;
  TextLines walk(notes);
  for (std::string_view line; walk.next(line);) {
    if (!is_generated(line)) lines.push_back(line);
  }
  return lines;
}

std::string rebuilt_notes(std::string_view existing, std::string_view generated) {
  std::string joined;
  bool first = true;
  // Puts a line feed only between parts, never before the first.
  auto add = [&](std::string_view part) {
    if (!first) joined += '\n';
    joined += part;
    first = false;
  };
  if (!existing.empty()) {
    for (std::string_view line : manual_note_lines(existing)) add(line);
  }
  // A blank block adds nothing, so empty notes and a blank block give "", stored as NULL.
  if (!trim_view(generated).empty()) add(generated);
  const std::string_view trimmed = trim_view(joined);
  // Trimming removes blank lines at the ends and keeps inner ones: "\n  Suivi  \nAncien dossier :
  // 7\n" with no block gives "Suivi".
  if (trimmed.size() == joined.size()) return joined;
  return std::string(trimmed);
}

}  // namespace velmora
