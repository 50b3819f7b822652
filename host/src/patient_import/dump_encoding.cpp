/*
 * Maps a declared client_encoding name to a DumpEncoding and converts one-byte text to UTF-8.
 * ASCII bytes are copied in runs; each byte at 0x80 or above is decoded through the Windows-1252
 * table for 0x80 to 0x9F, through the Latin-9 substitutions, or else as its own code point, then
 * written as two or three UTF-8 bytes.
 */
#include "patient_import/dump_encoding.h"

#include <cstdint>

#include "lib/ascii_text.h"

namespace velmora {
namespace {

// Windows-1252's 0x80 to 0x9F; 0 where it defines no character.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Where Latin-9 differs from Latin-1.
char16_t latin9_char(unsigned char b) {
  // Only these eight bytes differ from Latin-1; any other byte is its own code point.
  switch (b) {
    case 0xA4: return 0x20AC;
    case 0xA6: return 0x0160;
    case 0xA8: return 0x0161;
    case 0xB4: return 0x017D;
    case 0xB8: return 0x017E;
    case 0xBC: return 0x0152;
    case 0xBD: return 0x0153;
    case 0xBE: return 0x0178;
    default: return b;
  }
}

// Every value here is at least 0x80, so it takes two bytes below 0x800 and three above. For
// example 0xE9 gives C3 A9, and 0x20AC gives E2 82 AC.
void append_char(char16_t c, std::string& out) {
  if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  }
  out += static_cast<char>(0x80 | (c & 0x3F));
}

}  // namespace

// Drops "-" and "_" and lowers case, so "ISO-8859-15" becomes "iso885915" and reads as latin9; an
// empty value means utf8.
DumpEncoding dump_encoding_named(std::string_view value) {
  std::string name;
  for (const char c : value) {
    if (c != '-' && c != '_') name += ascii_lower(c);
  }
  if (name.empty() || name == "utf8" || name == "unicode") return DumpEncoding::utf8;
  if (name == "win1252" || name == "windows1252") return DumpEncoding::windows1252;
  if (name == "latin1" || name == "iso88591") return DumpEncoding::latin1;
  if (name == "latin9" || name == "iso885915") return DumpEncoding::latin9;
  if (name == "sqlascii") return DumpEncoding::sql_ascii;
  return DumpEncoding::other;
}

bool append_as_utf8(std::string_view bytes, DumpEncoding from, std::string& out) {
  // Reserves the input's size plus a sixteenth, as room for bytes that grow to two or three.
  out.reserve(out.size() + bytes.size() + bytes.size() / 16);
  size_t run = 0;  // start of the ASCII run not yet copied
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) continue;
    // Flushes the pending ASCII run before the converted character.
    out.append(bytes.substr(run, i - run));
    run = i + 1;
    char16_t c = b;
    // Windows-1252 differs from Latin-1 only below 0xA0; for latin1 and any other `from`, the byte
    // is its own code point.
    if (from == DumpEncoding::windows1252 && b < 0xA0) {
      c = kWindows1252High[b - 0x80];
      // Returns with `out` holding everything up to this byte.
      if (c == 0) return false;
    } else if (from == DumpEncoding::latin9) {
      c = latin9_char(b);
    }
    append_char(c, out);
  }
  // The ASCII run after the last converted byte, or the whole input if all of it was ASCII.
  out.append(bytes.substr(run));
  return true;
}

}  // namespace velmora
