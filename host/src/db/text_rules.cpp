/*
 * Implements the text rules declared in text_rules.h. trim_view scans inward from both ends: it
 * tests ASCII bytes directly and decodes any other byte to ask is_white_space, and the trimming
 * functions build on it. search_text and searched_text put texts in NFC, so a query and a stored
 * text compare alike. like_pattern wraps a query for a LIKE with backslash escapes, and
 * optional_text turns text that trims to nothing into an absent value.
 */
#include "db/text_rules.h"

#include "lib/nfc_text.h"
#include "lib/utf8_decode.h"

namespace velmora {
namespace {

// Above the largest Unicode code point, 0x10FFFF, so it names no character.
constexpr char32_t kInvalid = 0xFFFFFFFF;

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

bool ascii_space(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// The character that starts at `pos`, `length` set to its byte count; a
// malformed sequence (an overlong form such as C0 8C for a form feed, a
// surrogate) is no character and decodes as kInvalid with length 1.
char32_t decode_at(std::string_view s, size_t pos, size_t& length) {
  return code_point_at(s, pos, length).value_or(kInvalid);
}

}  // namespace

std::string_view trim_view(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    const auto b = static_cast<unsigned char>(text[begin]);
    if (b < 0x80) {
      if (!ascii_space(b)) break;
      ++begin;
      continue;
    }
    size_t length = 0;
    // length is the decoded sequence's byte count, so a three-byte space such as U+3000 moves
    // begin forward by 3.
    if (!is_white_space(decode_at(text, begin, length))) break;
    begin += length;
  }
  size_t end = text.size();
  while (end > begin) {
    const auto b = static_cast<unsigned char>(text[end - 1]);
    if (b < 0x80) {
      if (!ascii_space(b)) break;
      --end;
      continue;
    }
    // Steps back over at most three continuation bytes to reach a lead byte; for U+3000 at the
    // end, start stops at end - 3.
    size_t start = end - 1;
    while (start > begin && is_continuation(static_cast<unsigned char>(text[start])) &&
           end - start < 4) {
      --start;
    }
    size_t length = 0;
    const char32_t cp = decode_at(text, start, length);
    // The decoded sequence must end exactly at end, so a cut-off or misplaced sequence stops the
    // trim instead of being half removed.
    if (start + length != end || !is_white_space(cp)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

std::string trim(std::string_view text) { return std::string(trim_view(text)); }

std::string search_text(std::string_view query) {
  const std::string composed = nfc_text(trim_view(query));
  // Cut after composing, so decomposed accents count as one character each, then trimmed again so
  // a space left at the cut goes.
  return std::string(trim_view(first_characters(composed, kMaxSearchCharacters)));
}

std::string searched_text(std::string_view text) { return nfc_text(text); }

std::optional<std::string> searched_text(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return nfc_text(*text);
}

std::string like_pattern(std::string_view text) {
  std::string out;
  // The 8 spare bytes hold the two percent signs and a few escapes before the string must grow.
  out.reserve(text.size() + 8);
  out.push_back('%');
  for (char c : text) {
    if (c == '\\' || c == '%' || c == '_') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('%');
  return out;
}

std::optional<std::string> optional_text(std::string_view text) {
  std::string trimmed = trim(text);
  if (trimmed.empty()) return std::nullopt;
  return trimmed;
}

std::optional<std::string> optional_text(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return optional_text(std::string_view(*text));
}

}  // namespace velmora
