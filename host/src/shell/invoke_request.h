// The sender check of a command request, before anything reaches the
// dispatcher.
//
// A request is a POST from the page to <origin>/__invoke/<command> whose body is
// the JSON argument text, or the bytes of a file with the argument text in a
// header beside it (a large file in several such requests, see body_parts.h;
// each is checked alike). It is accepted only when it comes from the main web
// view, from a document of the application's own origin on the private scheme
// (the web view sends no Origin header to its own origin, so the referring
// document's address tells it; an Origin header, when sent, must agree), and
// carries the per-process invoke key. No GTK here, so the rules can be tested alone.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace velmora {

inline constexpr const char* kScheme = "velmora";
inline constexpr std::string_view kOrigin = "velmora://localhost";
inline constexpr std::string_view kPageUri = "velmora://localhost/index.html";
inline constexpr std::string_view kInvokePathPrefix = "/__invoke/";
inline constexpr const char* kInvokeKeyHeader = "X-Velmora-Key";
// Present when the body is an argument's bytes (a file the page chose): the
// JSON argument text then travels here, URI-encoded.
inline constexpr const char* kInvokeArgsHeader = "X-Velmora-Args";

// Commands with this prefix are the shell's own and never reach the dispatcher.
inline constexpr std::string_view kShellCommandPrefix = "shell:";

// What the shell knows of one request. A missing header is null.
struct InvokeRequest {
  std::string_view method;
  std::string_view uri;  // the whole address, as requested
  const char* origin = nullptr;
  const char* referer = nullptr;
  const char* key = nullptr;
  bool from_main_view = false;
};

// The JSON argument text carried by the arguments header.
std::string decode_args_header(std::string_view header);

// The answer when the bytes of a file sent as the body could not be read:
// `detail` is the system's reason.
std::string file_unreadable_text(std::string_view detail);

// True when `uri` addresses the command endpoint (whatever the method).
bool is_invoke_uri(std::string_view uri);

// The command name (percent-decoded) when every check passes; else a short
// English reason, which never contains the key.
std::expected<std::string, std::string> accept_invoke(const InvokeRequest& request,
                                                      std::string_view invoke_key);

}  // namespace velmora
