// The PHC string format for password hashes, as far as Argon2 uses it:
//   $<algorithm>[$v=<version>][$<name>=<value>,...][$<salt>[$<output>]]
// with salt and output in the format's B64 (standard base64 alphabet, no
// padding).
//
// Parsing checks only the form; whether Argon2 accepts the algorithm, the
// version or the parameters is decided when verifying.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

struct PhcString {
  std::string algorithm;
  std::optional<uint32_t> version;
  std::vector<std::pair<std::string, std::string>> params;  // in text order, names unique
  std::optional<std::string> salt;                          // as written (B64)
  std::optional<std::vector<uint8_t>> output;               // decoded, 10 to 64 bytes
};

// The parts of `text`, or std::nullopt when it is not a well-formed PHC string.
std::optional<PhcString> parse_phc_string(std::string_view text);

// B64 without padding.
std::string encode_b64(const uint8_t* bytes, size_t length);

// Decodes canonical B64 without padding (unused low bits must be zero).
std::optional<std::vector<uint8_t>> decode_b64(std::string_view text);

}  // namespace velmora
