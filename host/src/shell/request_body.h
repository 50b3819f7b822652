// Reading a command request's body whole.
//
// A body that breaks off is a failure, never a shorter text: the arguments it
// held may be cut anywhere, and a command whose arguments are all optional
// would otherwise run with its defaults. A body longer than its ceiling is
// refused once the ceiling is passed, without reading the rest of it: nothing
// that large is ever a request of the page's, and holding it whole would only
// spend memory.
#pragma once

#include <gio/gio.h>

#include <cstddef>
#include <expected>
#include <string>

namespace velmora {

// The ceiling of a body that is the JSON argument text: far above the largest
// record the page saves (a profile with its logo), far below what would hurt.
inline constexpr size_t kMaxArgumentsBytes = size_t(16) << 20;

struct BodyReadFailure {
  bool too_large = false;  // more than the ceiling; else the read failed
  std::string why;         // the system's reason for a failed read
};

// Every byte of `body` (null: no body, the empty text), at most `max_bytes`
// of them; more than that is refused with `too_large`, having read no more
// than one byte past the ceiling. Blocking; callable off the main loop.
std::expected<std::string, BodyReadFailure> read_request_body(GInputStream* body,
                                                              size_t max_bytes);

}  // namespace velmora
