// A file's bytes that the page sends in several requests, put back together.
//
// The web view carries a request's body on the window's main loop in one
// piece, so a large file sent whole would freeze the window for as long as
// it takes; the page sends it in parts and the host joins them. The bridge
// sends nothing else between the parts of one file, so any other request
// drops whatever a broken-off sending left (a page reloaded in the middle),
// and a part out of its place, or for another command than the one the
// sending began with, is refused rather than joined. What is kept never grows
// past the largest file the page sends. Used in the order the requests
// arrived, one at a time.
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

// The largest file the page sends (it refuses a larger one before sending):
// the parts kept, and the whole body they make, never grow past it.
inline constexpr size_t kMaxPartedBodyBytes = size_t(100) << 20;
// The refusal of a file larger than that, joined or sent whole.
inline constexpr const char* kFileTooLargeText = "request refused: the file is larger than 100 MiB";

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
  // The body that the request for `command` runs with. A part before the last
  // (`place` given, not `last`) is only kept: nothing to run yet. The last
  // part (`place` and `last`) gives the whole body. Any other request drops
  // whatever was kept and runs with its own `body`. A part that cannot be
  // joined is refused with the shell's text, and what was kept is dropped.
  std::expected<std::optional<std::string>, std::string> take(std::string_view command,
                                                              std::optional<PartPlace> place,
                                                              bool last, std::string body);
  // For a request whose body could not be read.
  void drop();

 private:
  std::expected<void, std::string> add(std::string_view command, PartPlace place,
                                       std::string bytes);
  std::expected<std::string, std::string> finish(std::string_view command, PartPlace place,
                                                 std::string last);
  // Drops what was kept; the refusal converts to either function's failure.
  std::unexpected<std::string> refuse(const std::string& why);

  std::string command_;
  PartPlace next_;  // count 0: no body begun
  std::string bytes_;
};

}  // namespace velmora
