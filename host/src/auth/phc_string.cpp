/*
 * Parses a PHC hash string by splitting what follows the leading '$' on '$' and taking the fields
 * in order. The order is the algorithm, then an optional "v=" version, an optional parameter list,
 * an optional salt and an optional output; any field left over fails. Also encodes the unpadded
 * base64 and decodes it only in its canonical spelling.
 */
#include "auth/phc_string.h"

#include <algorithm>

namespace velmora {
namespace {

// Index i holds the character for the 6-bit value i, the inverse of b64_value.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int b64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool is_ident_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

bool is_ident(std::string_view s) {
  return !s.empty() && s.size() <= 32 && std::all_of(s.begin(), s.end(), is_ident_char);
}

bool is_value(std::string_view s) {
  return !s.empty() && s.size() <= 64 && std::all_of(s.begin(), s.end(), [](char c) {
           return b64_value(c) >= 0 || c == '.' || c == '-';
         });
}

// Ten digits at most keep the uint64_t sum from overflowing before the uint32_t range check;
// leading zeros pass, so "007" gives 7.
bool is_decimal(std::string_view s, uint32_t& out) {
  if (s.empty() || s.size() > 10) return false;
  uint64_t value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (value > UINT32_MAX) return false;
  out = static_cast<uint32_t>(value);
  return true;
}

// Always yields at least one part and keeps empty ones: "a$$b" splits into "a", "" and "b".
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

bool parse_params(std::string_view field, PhcString& phc) {
  for (std::string_view pair : split(field, ',')) {
    const size_t eq = pair.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view name = pair.substr(0, eq);
    const std::string_view value = pair.substr(eq + 1);
    // An empty value, or one holding '=' as in "a=b=c", fails here.
    if (!is_ident(name) || !is_value(value)) return false;
    const bool seen = std::any_of(phc.params.begin(), phc.params.end(),
                                  [&](const auto& p) { return p.first == name; });
    if (seen) return false;
    phc.params.emplace_back(std::string(name), std::string(value));
  }
  return true;
}

}  // namespace

std::optional<PhcString> parse_phc_string(std::string_view text) {
  if (text.empty() || text[0] != '$') return std::nullopt;
  // Since split never returns an empty list, fields[0] exists; "$" alone yields one empty field,
  // which is_ident rejects.
  const std::vector<std::string_view> fields = split(text.substr(1), '$');
  PhcString phc;
  size_t i = 0;
  if (!is_ident(fields[i])) return std::nullopt;
  phc.algorithm = std::string(fields[i++]);

  // A "v=" field counts as the version only without a comma, so "v=19,m=1" is read as parameters
  // instead.
  if (i < fields.size() && fields[i].starts_with("v=") && fields[i].find(',') == std::string_view::npos) {
    uint32_t version;
    if (!is_decimal(fields[i].substr(2), version)) return std::nullopt;
    phc.version = version;
    ++i;
  }
  if (i < fields.size() && fields[i].find('=') != std::string_view::npos) {
    if (!parse_params(fields[i++], phc)) return std::nullopt;
  }
  if (i < fields.size()) {
    const std::string_view salt = fields[i++];
    const bool b64_only = std::all_of(salt.begin(), salt.end(), [](char c) { return b64_value(c) >= 0; });
    // Salt must be 4 to 64 B64 characters and is kept as written, not decoded.
    if (salt.size() < 4 || salt.size() > 64 || !b64_only) return std::nullopt;
    phc.salt = std::string(salt);
  }
  if (i < fields.size()) {
    auto output = decode_b64(fields[i++]);
    if (!output || output->size() < 10 || output->size() > 64) return std::nullopt;
    phc.output = std::move(*output);
  }
  // A field after the output is left over and fails the parse.
  if (i != fields.size()) return std::nullopt;
  return phc;
}

std::string encode_b64(const uint8_t* bytes, size_t length) {
  std::string out;
  // Reserves room for ceil(4n/3) characters: 5 bytes reserve 22/3 = 7, which is one group of four
  // plus three for the two leftover bytes.
  out.reserve((length * 4 + 2) / 3);
  size_t i = 0;
  for (; i + 3 <= length; i += 3) {
    const uint32_t n = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
    out.push_back(kAlphabet[(n >> 18) & 63]);
    out.push_back(kAlphabet[(n >> 12) & 63]);
    out.push_back(kAlphabet[(n >> 6) & 63]);
    out.push_back(kAlphabet[n & 63]);
  }
  const size_t rest = length - i;
  // One leftover byte fills two characters (12 bits) and two fill three (18 bits); the spare low
  // bits are zero.
  if (rest == 1) {
    const uint32_t n = uint32_t(bytes[i]) << 16;
    out.push_back(kAlphabet[(n >> 18) & 63]);
    out.push_back(kAlphabet[(n >> 12) & 63]);
  } else if (rest == 2) {
    const uint32_t n = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8);
    out.push_back(kAlphabet[(n >> 18) & 63]);
    out.push_back(kAlphabet[(n >> 12) & 63]);
    out.push_back(kAlphabet[(n >> 6) & 63]);
  }
  return out;
}

std::optional<std::vector<uint8_t>> decode_b64(std::string_view text) {
  // A length of 4k+1 leaves six bits, too few for a byte.
  if (text.size() % 4 == 1) return std::nullopt;
  std::vector<uint8_t> out;
  out.reserve(text.size() * 3 / 4);
  uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    const int v = b64_value(c);
    if (v < 0) return std::nullopt;
    bits = (bits << 6) | static_cast<uint32_t>(v);
    count += 6;
    // Once eight bits are gathered, the top byte is emitted and the mask keeps only the bits not
    // yet used.
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<uint8_t>(bits >> count));
      bits &= (1u << count) - 1;
    }
  }
  // "QQ" decodes to one byte with nothing left over, while "QR" leaves a 1 in the unused bits and
  // fails.
  if (bits != 0) return std::nullopt;  // a second spelling of the same bytes
  return out;
}

}  // namespace velmora
