/*
 * Encodes each big-endian 4-byte group as five base-85 digits, filling the group from its last
 * digit back so the most significant digit comes first.
 */
#include "lib/z85.h"

namespace velmora {

std::optional<std::string> z85_encode(std::span<const uint8_t> bytes) {
  if (bytes.size() % 4 != 0) return std::nullopt;
  std::string out;
  // The output is exactly 5 characters for every 4 bytes, so this reservation is its final size.
  out.reserve(bytes.size() / 4 * 5);
  for (size_t i = 0; i < bytes.size(); i += 4) {
    uint32_t value = (uint32_t(bytes[i]) << 24) | (uint32_t(bytes[i + 1]) << 16) |
                     (uint32_t(bytes[i + 2]) << 8) | uint32_t(bytes[i + 3]);
    char group[5];
    for (int d = 4; d >= 0; --d) {
      group[d] = kZ85Alphabet[value % 85];
      value /= 85;
    }
    out.append(group, 5);
  }
  return out;
}

}  // namespace velmora
