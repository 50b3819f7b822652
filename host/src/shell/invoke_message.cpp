#include "shell/invoke_message.h"

#include "lib/invoke_key.h"
#include "lib/json.h"
#include "shell/invoke_request.h"
#include "shell/request_body.h"

namespace velmora {

std::expected<MessageCall, std::string> accept_invoke_message(std::string_view message,
                                                              std::string_view page_uri,
                                                              std::string_view invoke_key) {
  // A frame of another origin has no bridge; a document of another origin in
  // the main view is refused even if it had the key.
  if (!page_uri.starts_with(std::string(kOrigin) + "/")) {
    return std::unexpected(std::string("not from a page of the application"));
  }
  const size_t key_end = message.find('\n');
  if (key_end == std::string_view::npos ||
      !invoke_key_matches(invoke_key, message.substr(0, key_end))) {
    return std::unexpected(std::string("missing or wrong invoke key"));
  }
  const size_t name_end = message.find('\n', key_end + 1);
  if (name_end == std::string_view::npos) {
    return std::unexpected(std::string("no argument text"));
  }
  MessageCall call;
  call.command = std::string(message.substr(key_end + 1, name_end - key_end - 1));
  if (call.command.empty()) return std::unexpected(std::string("no command name"));
  const std::string_view args = message.substr(name_end + 1);
  // The same ceiling as arguments sent as a request's body.
  if (args.size() > kMaxArgumentsBytes) {
    return std::unexpected(std::string("the arguments are larger than 16 MiB"));
  }
  call.args = std::string(args);
  return call;
}

std::string message_reply(const Answer& answer) {
  if (answer) return "1" + *answer;
  return "0" + to_compact_text(Json(answer.error()));
}

}  // namespace velmora
