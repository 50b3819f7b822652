// The per-process invoke key: the secret that every command request from the
// page must carry, so that only the frame the shell gave its bridge to can
// issue commands.
//
// Drawn once at start, kept in memory only; never stored, logged or shown.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr size_t kInvokeKeyBytes = 16;
inline constexpr size_t kInvokeKeyLength = 20;  // Z85 of 16 bytes

// 16 bytes from the system random generator, Z85-encoded. Fails with the
// system's error text when the generator cannot be read.
std::expected<std::string, std::string> draw_invoke_key();

// True when `carried` equals `key`. Takes the same time whatever the content,
// so a page cannot learn the key one character at a time.
bool invoke_key_matches(std::string_view key, std::string_view carried);

}  // namespace velmora
