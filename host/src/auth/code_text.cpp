#include "auth/code_text.h"

namespace velmora {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one sequence; false when it is malformed.
bool decode_one(std::string_view text, size_t pos, char32_t& out, size_t& length) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) {
    out = lead;
    length = 1;
    return true;
  }
  char32_t min;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    out = lead & 0x1F;
    min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    out = lead & 0x0F;
    min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    out = lead & 0x07;
    min = 0x10000;
  } else {
    return false;
  }
  if (pos + length > text.size()) return false;
  for (size_t i = 1; i < length; ++i) {
    const unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) return false;
    out = (out << 6) | (b & 0x3F);
  }
  if (out < min || out > 0x10FFFF || (out >= 0xD800 && out <= 0xDFFF)) return false;
  return true;
}

}  // namespace

char32_t next_code_point(std::string_view text, size_t& pos) {
  char32_t c;
  size_t length;
  if (decode_one(text, pos, c, length)) {
    pos += length;
    return c;
  }
  pos += 1;
  return kReplacement;
}

size_t count_code_points(std::string_view text) {
  size_t count = 0;
  for (size_t pos = 0; pos < text.size(); ++count) next_code_point(text, pos);
  return count;
}

bool is_unicode_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

std::string_view trim_white_space(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    size_t next = begin;
    if (!is_unicode_white_space(next_code_point(text, next))) break;
    begin = next;
  }
  // The end is found walking forward too, since UTF-8 is only decoded forward.
  size_t end = begin;
  for (size_t pos = begin; pos < text.size();) {
    if (!is_unicode_white_space(next_code_point(text, pos))) end = pos;
  }
  return text.substr(begin, end - begin);
}

std::string remove_white_space(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    const size_t start = pos;
    if (!is_unicode_white_space(next_code_point(text, pos))) {
      kept.append(text.substr(start, pos - start));
    }
  }
  return kept;
}

}  // namespace velmora
