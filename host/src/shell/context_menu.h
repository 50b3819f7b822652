// The web view's right-click menu, cut down to what context_menu_policy.h
// allows: nothing outside a field, the four editing items in French inside
// one.
#pragma once

#include <webkit2/webkit2.h>

namespace velmora {

// Takes over the view's `context-menu` signal.
void install_context_menu(WebKitWebView* view);

}  // namespace velmora
