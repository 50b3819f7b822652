#include "lib/utf8_decode.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace velmora {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed sequence starting at `at`, or, when it is
// malformed, minus the length of its maximal subpart (at least 1).
int sequence_at(const unsigned char* p, size_t at, size_t size) {
  const unsigned char lead = p[at];
  if (lead < 0x80) return 1;
  int needed;
  unsigned char lower = 0x80, upper = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    if (lead == 0xE0) lower = 0xA0;
    if (lead == 0xED) upper = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    if (lead == 0xF0) lower = 0x90;
    if (lead == 0xF4) upper = 0x8F;  // nothing above U+10FFFF
  } else {
    return -1;
  }
  for (int seen = 1; seen <= needed; ++seen) {
    if (at + seen >= size) return -seen;
    const unsigned char b = p[at + seen];
    if (b < lower || b > upper) return -seen;
    lower = 0x80;
    upper = 0xBF;
  }
  return needed + 1;
}

bool all_ascii(const unsigned char* p, size_t n) {
  uint64_t bits = 0;
  for (size_t i = 0; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    bits |= word;
  }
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
    const int n = sequence_at(p, at, size);
    if (n < 0) return at;
    at += size_t(n);
  }
  return size;
}

}  // namespace

std::string decode_utf8_as_page(std::string bytes) {
  if (std::string_view(bytes).starts_with(kByteOrderMark)) bytes.erase(0, kByteOrderMark.size());
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t size = bytes.size();
  size_t at = first_malformed(p, size);
  if (at == size) return bytes;
  std::string text(bytes, 0, at);
  while (at < size) {
    const int n = sequence_at(p, at, size);
    if (n > 0) {
      text.append(bytes, at, size_t(n));
      at += size_t(n);
    } else {
      text.append(kReplacement);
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
