/*
 * Fills the key bytes from getrandom, looping over short reads, then Z85-encodes them. A carried
 * key is compared by OR-ing the XOR of every byte pair, so the loop runs the full length whatever
 * matches.
 */
#include "lib/invoke_key.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "lib/z85.h"

namespace velmora {

std::expected<std::string, std::string> draw_invoke_key() {
  uint8_t bytes[kInvokeKeyBytes];
  size_t filled = 0;
  while (filled < sizeof bytes) {
    ssize_t n = getrandom(bytes + filled, sizeof bytes - filled, 0);
    if (n < 0) {
      // EINTR only means the call was interrupted, so the draw is retried instead of failing.
      if (errno == EINTR) continue;
      return std::unexpected(std::string("getrandom: ") + std::strerror(errno));
    }
    filled += size_t(n);
  }
  return *z85_encode(bytes);
}

bool invoke_key_matches(std::string_view key, std::string_view carried) {
  // The length is not secret (always 20); only the content is compared in
  // constant time.
  if (key.size() != carried.size() || key.empty()) return false;
  unsigned char diff = 0;
  for (size_t i = 0; i < key.size(); ++i) {
    diff |= static_cast<unsigned char>(key[i] ^ carried[i]);
  }
  return diff == 0;
}

}  // namespace velmora
