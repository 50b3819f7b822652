/*
 * Text and time helpers for the database commands. Trimming treats Unicode white space as well as
 * ASCII. Search text is NFC-composed, trimmed and cut to kMaxSearchCharacters, and LIKE patterns
 * get escaped wildcards. Local timestamps carry the shortest exact fraction and a UTC offset. A
 * small UTF-8 decoder lets the trim step over multibyte spaces at either end while stopping at
 * malformed bytes.
 */
#include "db/helpers.h"

#include <cstdio>
#include <cstdlib>

#include "lib/nfc_text.h"

namespace velmora {
namespace {

// Above the largest code point, so it never equals a real character and is_white_space rejects it.
constexpr char32_t kInvalid = 0xFFFFFFFF;

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Matches the same bytes that is_white_space accepts below 0x80, without decoding.
bool ascii_space(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

// Decodes the character that starts at `pos`; sets `length` to its byte count.
// Malformed input decodes as kInvalid with length 1.
char32_t decode_at(std::string_view s, size_t pos, size_t& length) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  length = 1;
  if (b0 < 0x80) return b0;
  size_t n = 0;
  char32_t c = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    n = 2, c = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 3, c = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 4, c = b0 & 0x07, min = 0x10000;
  } else {
    return kInvalid;
  }
  // A sequence cut short by the end of the text is malformed, so a lone lead byte at the end
  // decodes with length 1.
  if (pos + n > s.size()) return kInvalid;
  for (size_t i = 1; i < n; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if (!is_continuation(b)) return kInvalid;
    c = (c << 6) | (b & 0x3F);
  }
  // An overlong form (C0 8C for a form feed) or a surrogate is no character.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kInvalid;
  length = n;
  return c;
}

void append_two(std::string& out, int value) {
  // Always two digits: 7 gives 07. A value of 100 or more keeps only its last two digits, so 123
  // gives 23.
  out.push_back(static_cast<char>('0' + value / 10 % 10));
  out.push_back(static_cast<char>('0' + value % 10));
}

}  // namespace

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

std::string_view trim_view(std::string_view text) {
  size_t begin = 0;
  // ASCII bytes are tested directly, and any other lead byte is decoded. A malformed byte decodes
  // to kInvalid, which stops the trim.
  while (begin < text.size()) {
    const auto b = static_cast<unsigned char>(text[begin]);
    if (b < 0x80) {
      if (!ascii_space(b)) break;
      ++begin;
      continue;
    }
    size_t length = 0;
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
    // Steps back over at most three continuation bytes to find where the last character starts.
    // For a three-byte space that ends at end, start lands on end minus 3.
    size_t start = end - 1;
    while (start > begin && is_continuation(static_cast<unsigned char>(text[start])) &&
           end - start < 4) {
      --start;
    }
    size_t length = 0;
    const char32_t cp = decode_at(text, start, length);
    // The decoded character must finish exactly at end. Otherwise the bytes are not one whole
    // character, and trimming stops there.
    if (start + length != end || !is_white_space(cp)) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

std::string trim(std::string_view text) { return std::string(trim_view(text)); }

std::string search_text(std::string_view query) {
  // Trimming before composing keeps leading spaces from using up the character limit. The second
  // trim drops any white space that first_characters leaves at the end of its result.
  const std::string composed = nfc_text(trim_view(query));
  return std::string(trim_view(first_characters(composed, kMaxSearchCharacters)));
}

// Stored texts are composed the same way as queries, so both sides compare in one normal form.
std::string searched_text(std::string_view text) { return nfc_text(text); }

std::optional<std::string> searched_text(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return nfc_text(*text);
}

// Backslash, percent and underscore each get a backslash before them, so 10% becomes %10\%%. They
// only match literally if the statement's LIKE declares ESCAPE with a backslash.
std::string like_pattern(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  out.push_back('%');
  for (char c : text) {
    if (c == '\\' || c == '%' || c == '_') out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('%');
  return out;
}

std::string format_timestamp(const WallTime& t) {
  const CivilTime c = local_civil(t);
  char date[40];
  std::snprintf(date, sizeof date, "%04lld-%02d-%02dT%02d:%02d:%02d",
                static_cast<long long>(c.year), c.month, c.day, c.hour, c.minute, c.second);
  std::string out = date;
  const uint32_t n = t.nanos;
  // Uses the fewest of three, six or nine digits that shows the fraction exactly. 500000000 ns
  // gives .500, and 1500000 gives .001500. Zero nanos prints no fraction.
  if (n != 0) {
    char fraction[16];
    if (n % 1000000 == 0) {
      std::snprintf(fraction, sizeof fraction, ".%03u", n / 1000000);
    } else if (n % 1000 == 0) {
      std::snprintf(fraction, sizeof fraction, ".%06u", n / 1000);
    } else {
      std::snprintf(fraction, sizeof fraction, ".%09u", n);
    }
    out += fraction;
  }
  // Written as +HH:MM in whole minutes, with leftover seconds dropped. -19800 gives -05:30, and 0
  // gives +00:00.
  const int32_t offset = t.utc_offset_seconds;
  out.push_back(offset < 0 ? '-' : '+');
  const int32_t minutes = std::abs(offset) / 60;
  append_two(out, minutes / 60);
  out.push_back(':');
  append_two(out, minutes % 60);
  return out;
}

std::string now_timestamp() { return format_timestamp(wall_now()); }

std::string today_date() {
  // Uses the same local calendar as format_timestamp, so the result has the same form as the date
  // part of a timestamp.
  const CivilTime c = local_civil(wall_now());
  char date[24];
  std::snprintf(date, sizeof date, "%04lld-%02d-%02d", static_cast<long long>(c.year), c.month,
                c.day);
  return date;
}

// Blank or all-white-space text becomes absent; otherwise the trimmed text is kept.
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
