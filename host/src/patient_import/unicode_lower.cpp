/*
 * Lower-cases UTF-8 text one code point at a time. ASCII bytes are handled inline. Other sequences
 * are decoded, looked up in the sorted kLowerPairs table and encoded again. Two cases are handled
 * apart: U+0130 becomes two code points, and capital sigma becomes final sigma when the code point
 * before it is cased and the one after is not. A byte that starts no well-formed sequence is
 * copied as it is and the scan moves on by one byte.
 */
#include "patient_import/unicode_lower.h"

#include <algorithm>
#include <cstdint>

namespace velmora {
namespace {

// The included tables are searched with std::lower_bound, so pairs must be sorted by `from` and
// ranges by their bounds without overlap.
struct LowerPair {
  char32_t from;
  char32_t to;
};
struct CasedRange {
  char32_t first;
  char32_t last;
};

#include "patient_import/unicode_lower_table.inc"

// Lies above every value decode can build from at most 21 bits, so it never equals a real code
// point; is_cased rejects it.
constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes one code point at `i`, advancing `i`; kInvalid for a byte that does
// not start a well-formed sequence (then `i` moves by one byte).
char32_t decode(std::string_view s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  // The lead byte gives the length: 0xC0 to 0xDF gives 2, 0xE0 to 0xEF gives 3, 0xF0 and above
  // gives 4. A continuation byte (0x80 to 0xBF) gives 0 and is refused as a lead.
  int len = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return kInvalid;
  }
  // Keeps the lead byte's payload bits: 0x1F for 2 bytes, 0x0F for 3, 0x07 for 4. For example, "é"
  // is C3 A9: 0xC3 & 0x1F = 0x03, and (0x03 << 6) | 0x29 = 0xE9.
  char32_t cp = b0 & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kInvalid;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += len;
  return cp;
}

void encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

char32_t lower_of(char32_t cp) {
  // ASCII capitals lie exactly 32 below their small letters.
  if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
  const auto* end = std::end(kLowerPairs);
  // Finds the first pair whose `from` is not below cp; a code point with no pair is returned
  // unchanged.
  const auto* it = std::lower_bound(std::begin(kLowerPairs), end, cp,
                                    [](const LowerPair& p, char32_t c) { return p.from < c; });
  return (it != end && it->from == cp) ? it->to : cp;
}

bool is_cased(char32_t cp) {
  if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
  if (cp == kInvalid) return false;
  const auto* end = std::end(kCasedRanges);
  const auto* it = std::lower_bound(std::begin(kCasedRanges), end, cp,
                                    [](const CasedRange& r, char32_t c) { return r.last < c; });
  return it != end && it->first <= cp;
}

}  // namespace

std::string unicode_lower(std::string_view text) {
  std::string out;
  append_unicode_lower(text, out);
  return out;
}

void append_unicode_lower(std::string_view text, std::string& out) {
  // The size reserved is only a first guess, since U+0130 grows from two bytes to three.
  out.reserve(out.size() + text.size());
  char32_t previous = kInvalid;
  size_t i = 0;
  while (i < text.size()) {
    const size_t start = i;
    if (const auto b = static_cast<unsigned char>(text[i]); b < 0x80) {
      out.push_back(b >= 'A' && b <= 'Z' ? static_cast<char>(b + 32) : static_cast<char>(b));
      // Recording ASCII letters as previous lets a following capital sigma see a cased letter.
      previous = b;
      ++i;
      continue;
    }
    const char32_t cp = decode(text, i);
    if (cp == kInvalid) {
      // decode moved i by a single byte, so the next byte is tried again as a fresh lead.
      out.push_back(text[start]);
    } else if (cp == 0x130) {
      out += "i\xCC\x87";
    } else if (cp == 0x3A3) {
      // Decodes ahead on a copy of i, so the next code point is still processed on the next turn.
      // In "ΟΔΥΣΣΕΥΣ" only the last Σ follows a cased letter and ends the text, so only it becomes
      // ς. A lone "Σ" has no cased letter before it and stays σ.
      size_t next = i;
      const bool ends_word = next >= text.size() || !is_cased(decode(text, next));
      encode(is_cased(previous) && ends_word ? 0x3C2 : 0x3C3, out);
    } else {
      encode(lower_of(cp), out);
    }
    // After a malformed byte, previous becomes kInvalid, so a sigma right after it is never final.
    previous = cp;
  }
}

}  // namespace velmora
