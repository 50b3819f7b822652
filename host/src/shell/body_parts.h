// A file's bytes that the page sends in several requests, put back together.
//
// The web view carries a request's body on the window's main loop in one
// piece, so a large file sent whole would freeze the window for as long as
// it takes; the page sends it in parts and the host joins them. The bridge
// sends nothing else between the parts of one file, so any other request
// drops whatever a broken-off sending left (a page reloaded in the middle),
// and a part out of its place is refused rather than joined. Used on the
// command worker only, in the order the requests arrived.
#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The header that places a part, "<number>/<count>" with numbers from 0;
// absent when the body is sent whole.
inline constexpr const char* kInvokePartHeader = "X-Velmora-Part";
// The size of the parts the page cuts a file into (the last may be shorter):
// with four on their way at once, the window answers within about 0.1 s
// while a 100 MiB file crosses, and the file crosses faster than it would whole.
inline constexpr size_t kBodyPartBytes = 2u << 20;

struct PartPlace {
  unsigned number = 0;
  unsigned count = 0;
  bool operator==(const PartPlace&) const = default;
};

// The place a header names: decimal digits, a number below a count of at
// least 2. Nothing otherwise.
std::optional<PartPlace> parse_part_place(std::string_view header);

class BodyParts {
 public:
  // Keeps a part before the last; part 0 starts a new body.
  std::expected<void, std::string> add(PartPlace place, std::string bytes);
  // The whole body, given its last part; what was kept is released.
  std::expected<std::string, std::string> finish(PartPlace place, std::string last);
  // For any other request.
  void drop();

 private:
  PartPlace next_;  // count 0: no body begun
  std::string bytes_;
};

}  // namespace velmora
