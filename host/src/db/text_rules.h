// The rules by which texts are stored and searched, shared by every database
// command: trimming, the optional-text rule, the stored (NFC) form of a
// searched text, and a search box's text with its LIKE pattern.
//
// Trimming removes every character with the Unicode White_Space property at
// both ends of a UTF-8 text; bytes that are not valid UTF-8 count as ordinary
// characters and stop the trim.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "lib/field_table.h"
#include "lib/white_space.h"

namespace velmora {

// `text` without leading and trailing White_Space characters: a view of it,
// and a copy.
std::string_view trim_view(std::string_view text);
std::string trim(std::string_view text);

// The longest search the lists compare: far more than anyone types, and far
// less than a pattern SQLite refuses as too complex.
inline constexpr size_t kMaxSearchCharacters = 200;

// A search box's text as the lists compare it: trimmed, in NFC (as the
// searched texts are stored), and cut after its first 200 characters.
std::string search_text(std::string_view query);

// A text that the lists search, as it is stored: in NFC, so that it is found
// however its accents were typed or pasted. Absent stays absent.
std::string searched_text(std::string_view text);
inline std::string searched_text(const std::string& text) {
  return searched_text(std::string_view(text));
}
std::optional<std::string> searched_text(const std::optional<std::string>& text);

// The LIKE pattern (ESCAPE '\') that finds `text` anywhere: backslash, percent
// sign and underscore each escaped, the whole between two percent signs.
std::string like_pattern(std::string_view text);

// Absent for an absent input or one that is empty once trimmed; else the
// trimmed text. The text forms treat the empty text as absent.
std::optional<std::string> optional_text(const std::optional<std::string>& text);
std::optional<std::string> optional_text(std::string_view text);
inline std::optional<std::string> optional_text(const std::string& text) {
  return optional_text(std::string_view(text));
}
inline std::optional<std::string> optional_text(const char* text) {
  return optional_text(std::string_view(text));
}

// `rec` with every text field of the table trimmed, and the optional-text rule
// applied to every optional one; other fields as they are.
template <class Rec, size_t N>
Rec trimmed_fields(Rec rec, const Fields<Rec, N>& fields) {
  for_each_field(rec, fields, [](const Field<Rec>&, auto& value) {
    using T = std::remove_cvref_t<decltype(value)>;
    if constexpr (std::is_same_v<T, std::string>) {
      value = trim(value);
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
      value = optional_text(value);
    }
  });
  return rec;
}

}  // namespace velmora
