/*
 * In the test build, allows WebKit automation on the web context and gives each automation session
 * the shell's main view. In every other build, allow_automation does nothing.
 */
#include "shell/automation.h"

#include "shell/shell_state.h"

namespace velmora {

#ifdef VELMORA_TEST_BUILD
namespace {

// Answers the view that already exists instead of creating one, so the driver works on the main
// window's view.
WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer) {
  return shell_state().view;
}

// Names the application for the session, then lets the session take the main view.
void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "Velmora");
  webkit_application_info_set_version(info, 1, 0, 0);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), nullptr);
}

}  // namespace

void allow_automation(WebKitWebContext* context) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), nullptr);
}
#else
void allow_automation(WebKitWebContext*) {}
#endif

}  // namespace velmora
