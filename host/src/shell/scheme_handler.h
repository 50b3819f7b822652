// The private scheme: the page's embedded files and the command endpoint.
//
// A GET answers an embedded file by the asset lookup; a POST to the command
// endpoint is checked (sender, origin, key) and only then queued; any other
// request is answered 405 with no body. Every answer carries the page's
// content security policy (its own origin only). Commands are served in the
// one queue (command_serving.h). A body that cannot be read whole, or that is
// longer than its ceiling (16 MiB of JSON arguments, 100 MiB of a file), is
// answered with an error and runs nothing.
#pragma once

#include <webkit2/webkit2.h>

namespace velmora {

// Registers the scheme on `context`, secure and CORS-enabled (module scripts
// and fonts load in CORS mode; some page facilities need a secure context).
void register_private_scheme(WebKitWebContext* context);

}  // namespace velmora
