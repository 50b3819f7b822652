// Z85: the base-85 text form of binary data with the ZeroMQ alphabet.
//
// Each 4-byte group, read as a big-endian 32-bit number, becomes 5 characters,
// most significant digit first; groups follow in byte order. Only inputs whose
// length is a multiple of 4 have an encoding.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

// The 85 characters, in digit order.
inline constexpr std::string_view kZ85Alphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";

// The encoding of `bytes`, or std::nullopt when its length is not a multiple of 4.
std::optional<std::string> z85_encode(std::span<const uint8_t> bytes);

}  // namespace velmora
