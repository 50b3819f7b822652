// The command argument reader against the general JSON library on the same
// text: both accept or both refuse, and what both accept is the same value.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "lib/json.h"
#include "lib/json_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The library stops reading at a NUL byte and takes what stood before it;
  // the reader refuses the byte, as JSON does.
  if (text.find('\0') != std::string_view::npos) return 0;
  const std::optional<velmora::Json> ours = velmora::parse_json_arguments(text);
  const velmora::Json theirs = velmora::Json::parse(text, nullptr, false);
  const bool they_accept = !theirs.is_discarded();
  if (ours.has_value() != they_accept) {
    std::fprintf(stderr, "argument reader %s what the library %s\n",
                 ours ? "accepts" : "refuses", they_accept ? "accepts" : "refuses");
    std::abort();
  }
  if (ours && *ours != theirs) {
    std::fprintf(stderr, "different values: %s / %s\n", velmora::to_compact_text(*ours).c_str(),
                 velmora::to_compact_text(theirs).c_str());
    std::abort();
  }
  return 0;
}
