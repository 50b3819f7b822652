// The private scheme: the page's embedded files and the command endpoint.
//
// GET (any method but POST) answers an embedded file by the asset lookup; a
// POST to the command endpoint is checked (sender, origin, key) and only then
// handed to the shell's own services or to `dispatch_command`. Every answer is
// complete when the handler returns: commands run on the main thread.
#pragma once

#include <webkit2/webkit2.h>

namespace velmora {

// Registers the scheme on `context`, secure and CORS-enabled (module scripts
// and fonts load in CORS mode; some page facilities need a secure context).
void register_private_scheme(WebKitWebContext* context);

}  // namespace velmora
