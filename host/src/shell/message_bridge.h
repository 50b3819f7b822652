// The command requests that the bridge sends as script messages: every
// command that carries no file (see invoke_message.h for what is accepted).
//
// A message crosses from the page to the shell and back without the network
// machinery that a request to the private scheme goes through, which is most
// of what a small command costs the page. Accepted messages join the one
// queue of command_serving.h, behind the requests that arrived before them.
#pragma once

#include <webkit2/webkit2.h>

namespace velmora {

// Takes the messages the page posts to kInvokeMessageHandler on `content`.
void register_invoke_messages(WebKitUserContentManager* content);

}  // namespace velmora
