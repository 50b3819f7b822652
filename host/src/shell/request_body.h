// Reading a command request's body whole.
//
// A body that breaks off is a failure, never a shorter text: the arguments it
// held may be cut anywhere, and a command whose arguments are all optional
// would otherwise run with its defaults.
#pragma once

#include <gio/gio.h>

#include <expected>
#include <string>

namespace velmora {

// Every byte of `body` (null: no body, the empty text), or the system's
// reason for the failed read. Blocking; callable off the main loop.
std::expected<std::string, std::string> read_request_body(GInputStream* body);

}  // namespace velmora
