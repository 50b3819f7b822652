/*
 * Checks and decodes UTF-8, with utf8_sequence_at as the single rule for what counts as a
 * sequence. first_malformed skips 64-byte ASCII blocks with a word-wide test and otherwise steps
 * one sequence at a time. decode_utf8_as_page uses it to return well-formed input untouched, and
 * only copies and replaces bytes from the first malformed offset on.
 */
#include "lib/utf8_decode.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace velmora {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool all_ascii(const unsigned char* p, size_t n) {
  uint64_t bits = 0;
  // Each group of eight bytes is ORed into bits; any byte with its high bit set leaves a bit
  // inside the 0x80 mask, whatever the byte order.
  for (size_t i = 0; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    bits |= word;
  }
  // n & ~7 is where the whole words ended, for example 64 when n is 70, so bytes 64 to 69 are ORed
  // one by one.
  for (size_t i = n & ~size_t(7); i < n; ++i) bits |= p[i];
  return (bits & 0x8080808080808080ull) == 0;
}

// The offset of the first malformed sequence, or `size` when there is none.
size_t first_malformed(const unsigned char* p, size_t size) {
  constexpr size_t kBlock = 64;
  size_t at = 0;
  while (at < size) {
    if (size - at >= kBlock && all_ascii(p + at, kBlock)) {
      at += kBlock;
      continue;
    }
    const int n = utf8_sequence_at(p + at, size - at);
    if (n < 0) return at;
    at += size_t(n);
  }
  return size;
}

}  // namespace

std::optional<char32_t> code_point_at(std::string_view text, size_t pos, size_t& length) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + pos;
  const int n = utf8_sequence_at(p, text.size() - pos);
  if (n < 0) {
    length = 1;
    return std::nullopt;
  }
  length = size_t(n);
  if (n == 1) return p[0];
  // The lead byte keeps 7 - n bits of the code point, each next byte 6.
  char32_t c = p[0] & (0x7F >> n);
  for (int i = 1; i < n; ++i) c = (c << 6) | (p[i] & 0x3F);
  return c;
}

std::string decode_utf8_as_page(std::string bytes) {
  if (std::string_view(bytes).starts_with(kByteOrderMark)) bytes.erase(0, kByteOrderMark.size());
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  size_t at = first_malformed(p, size);
  // The string, with any leading mark already dropped, is returned as is, without building a
  // second copy.
  if (at == size) return bytes;
  std::string text(bytes, 0, at);
  while (at < size) {
    const int n = utf8_sequence_at(p + at, size - at);
    if (n > 0) {
      text.append(bytes, at, size_t(n));
      at += size_t(n);
    } else {
      text.append(kReplacement);
      // -n is the length of the maximal subpart, so in E2 28 A1 only E2 is replaced and the "(" is
      // read again as its own character.
      at += size_t(-n);
    }
  }
  return text;
}

bool is_well_formed_utf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  return first_malformed(p, bytes.size()) == bytes.size();
}

}  // namespace velmora
