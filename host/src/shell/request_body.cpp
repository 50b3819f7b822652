/*
 * Reads the stream in chunks of at most one mebibyte, growing the string before each read and
 * trimming it to what arrived, until end of stream, a read error, or the ceiling is passed.
 */
#include "shell/request_body.h"

#include <algorithm>

namespace velmora {

std::expected<std::string, BodyReadFailure> read_request_body(GInputStream* body,
                                                              size_t max_bytes) {
  if (!body) return std::string();
  std::string out;
  constexpr size_t kChunk = 1 << 20;
  for (;;) {
    const size_t had = out.size();
    // One byte past the ceiling is enough to know the body is too long.
    const size_t want = std::min(kChunk, max_bytes - had + 1);
    out.resize(had + want);
    GError* error = nullptr;
    const gssize n = g_input_stream_read(body, out.data() + had, want, nullptr, &error);
    if (n < 0) {
      BodyReadFailure failure;
      failure.why = error ? error->message : "unknown error";
      g_clear_error(&error);
      return std::unexpected(std::move(failure));
    }
    out.resize(had + size_t(n));
    // This is checked before n == 0 so that the byte past the ceiling is refused; out never stays
    // above max_bytes, so max_bytes - had cannot underflow.
    if (out.size() > max_bytes) return std::unexpected(BodyReadFailure{true, {}});
    if (n == 0) return out;
  }
}

}  // namespace velmora
