// WebDriver control of the main view, for the test build only: the driver's
// session gets the main view, and the view's close request (session deleted)
// closes the window. Release builds never allow automation.
#pragma once

#include <webkit2/webkit2.h>

namespace velmora {

// Whether this build lets WebKit automation drive the main view.
constexpr bool automation_built_in() {
#ifdef VELMORA_TEST_BUILD
  return true;
#else
  return false;
#endif
}

// Allows automation on `context` (test build) and answers the session's
// request for a view with the main view. Does nothing in release builds.
void allow_automation(WebKitWebContext* context);

}  // namespace velmora
