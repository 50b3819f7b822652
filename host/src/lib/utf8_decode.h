// UTF-8 bytes received from outside, read or checked as the web page reads
// them.
//
// `decode_utf8_as_page` gives the text that the page would have made of the
// bytes: a leading byte-order mark is dropped and every malformed sequence
// becomes one U+FFFD per maximal subpart (the web platform's UTF-8 decoder).
// Well-formed text comes back unchanged, without a copy.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The length of the well-formed sequence at the start of `p` (`size` bytes,
// at least one), or, when it is malformed, minus the length of its maximal
// subpart (at least 1). Inline because the JSON reader asks it of every
// non-ASCII character it reads.
inline int utf8_sequence_at(const unsigned char* p, size_t size) {
  const unsigned char lead = p[0];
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
    if (size_t(seen) >= size) return -seen;
    const unsigned char b = p[seen];
    if (b < lower || b > upper) return -seen;
    lower = 0x80;
    upper = 0xBF;
  }
  return needed + 1;
}

// The code point of the well-formed sequence at `pos` (before the end of
// `text`), its byte count in `length`; nothing, with `length` 1, when the
// bytes there are malformed.
std::optional<char32_t> code_point_at(std::string_view text, size_t pos, size_t& length);

std::string decode_utf8_as_page(std::string bytes);

// True when `bytes` hold no malformed UTF-8 sequence (no overlong form, no
// surrogate, nothing above U+10FFFF, no cut sequence).
bool is_well_formed_utf8(std::string_view bytes);

}  // namespace velmora
