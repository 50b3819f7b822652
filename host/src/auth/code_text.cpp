/*
 * Walks UTF-8 forward one code point at a time through next_code_point, which turns malformed
 * bytes into U+FFFD; counting, trimming and removing white space all build on it.
 */
#include "auth/code_text.h"

#include "lib/utf8_decode.h"
#include "lib/white_space.h"

namespace velmora {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

char32_t next_code_point(std::string_view text, size_t& pos) {
  size_t length;
  const std::optional<char32_t> c = code_point_at(text, pos, length);
  pos += length;
  return c.value_or(kReplacement);
}

size_t count_code_points(std::string_view text) {
  size_t count = 0;
  for (size_t pos = 0; pos < text.size(); ++count) next_code_point(text, pos);
  return count;
}

std::string_view trim_white_space(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    size_t next = begin;
    if (!is_white_space(next_code_point(text, next))) break;
    begin = next;
  }
  // The end is found walking forward too, since UTF-8 is only decoded forward.
  size_t end = begin;
  for (size_t pos = begin; pos < text.size();) {
    // `end` moves just past each non-space character, so it stops after the last one: " a b "
    // gives begin 1 and end 4, trimmed to "a b".
    if (!is_white_space(next_code_point(text, pos))) end = pos;
  }
  return text.substr(begin, end - begin);
}

std::string remove_white_space(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    const size_t start = pos;
    if (!is_white_space(next_code_point(text, pos))) {
      // Original bytes are copied, so a malformed byte stays as it is rather than becoming U+FFFD.
      kept.append(text.substr(start, pos - start));
    }
  }
  return kept;
}

}  // namespace velmora
