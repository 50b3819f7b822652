// The sender check of a command sent as a script message, the way the bridge
// sends every command that carries no file.
//
// A message is one text: the invoke key, a line break, the command name, a
// line break, then the JSON argument text. The web view gives the main view's
// script messages to the shell alone; a message is accepted only while the
// main view shows a document of the application's own origin, and only with
// the per-process key. The answer goes back as one text too: "1" and the JSON
// value, or "0" and the error text as a JSON string. No GTK here, so the
// rules can be tested alone.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "lib/command_row.h"

namespace velmora {

// The name the page posts its messages to.
inline constexpr const char* kInvokeMessageHandler = "velmoraInvoke";

struct MessageCall {
  std::string command;
  std::string args;  // the JSON argument text, as sent
};

// The call a message holds when every check passes; else a short English
// reason, which never contains the key. `page_uri` is the address of the
// document the main view shows.
std::expected<MessageCall, std::string> accept_invoke_message(std::string_view message,
                                                              std::string_view page_uri,
                                                              std::string_view invoke_key);

// The reply text of `answer`.
std::string message_reply(const Answer& answer);

}  // namespace velmora
