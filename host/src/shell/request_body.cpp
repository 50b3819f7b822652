#include "shell/request_body.h"

namespace velmora {

std::expected<std::string, std::string> read_request_body(GInputStream* body) {
  if (!body) return std::string();
  std::string out;
  constexpr size_t kChunk = 1 << 20;
  for (;;) {
    const size_t had = out.size();
    out.resize(had + kChunk);
    GError* error = nullptr;
    const gssize n = g_input_stream_read(body, out.data() + had, kChunk, nullptr, &error);
    if (n < 0) {
      std::string why = error ? error->message : "unknown error";
      g_clear_error(&error);
      return std::unexpected(std::move(why));
    }
    out.resize(had + size_t(n));
    if (n == 0) return out;
  }
}

}  // namespace velmora
