// Letter case of ASCII text, for the words that file formats and protocols
// spell in any case (types, extensions, SQL keywords, encoding names).
//
// Only A-Z and a-z change; every other byte, UTF-8 included, compares as it
// is. The process locale plays no part.
#pragma once

#include <string>
#include <string_view>

namespace velmora {

// `c` with A-Z made a-z.
constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// `text` with A-Z made a-z.
std::string ascii_lowered(std::string_view text);

// True when `a` and `b` are the same text once A-Z are made a-z.
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);

// The order of `a` and `b` once A-Z are made a-z: their bytes compared as
// unsigned, the shorter first where one begins the other (SQLite's COLLATE
// NOCASE). Negative, zero or positive.
int compare_ignoring_ascii_case(std::string_view a, std::string_view b);

// True when `text` begins with `prefix`, A-Z and a-z alike.
bool starts_with_ignoring_ascii_case(std::string_view text, std::string_view prefix);

}  // namespace velmora
