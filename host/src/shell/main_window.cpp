#include "shell/main_window.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdio>
#include <string_view>

#include "lib/app_handle.h"
#include "shell/automation.h"
#include "shell/caret_blink.h"
#include "shell/context_menu.h"
#include "shell/drop_guard.h"
#include "shell/invoke_request.h"
#include "shell/message_bridge.h"
#include "shell/opener.h"
#include "shell/page_restart.h"
#include "shell/print_hook.h"
#include "shell/scheme_handler.h"
#include "shell/shell_state.h"
#include "shell/start_dialog.h"

namespace velmora {
namespace {

bool is_own_address(std::string_view uri) {
  // The page and whatever it loads into its own frames; about:blank and
  // about:srcdoc frames inherit the page's origin.
  return uri == kOrigin || uri.starts_with(std::string(kOrigin) + "/") || uri == "about:blank" ||
         uri == "about:srcdoc";
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;  // the default
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  std::string_view address = uri ? uri : "";
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && is_own_address(address)) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  // No second window, no other site: the view stays on the page. A web, mail
  // or telephone link opened in a new window (or with Ctrl or Shift) goes to
  // the system's program for it.
  webkit_policy_decision_ignore(decision);
  LinkActivation activation;
  activation.link_clicked =
      webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
  activation.new_window = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
  activation.mouse_button = webkit_navigation_action_get_mouse_button(action);
  const guint modifiers = webkit_navigation_action_get_modifiers(action);
  activation.ctrl = modifiers & GDK_CONTROL_MASK;
  activation.shift = modifiers & GDK_SHIFT_MASK;
  activation.alt = modifiers & GDK_MOD1_MASK;
  activation.meta = modifiers & (GDK_META_MASK | GDK_SUPER_MASK);
  if (opens_externally(activation, address)) open_external_link(uri);
  return TRUE;
}

void on_close_requested(WebKitWebView*, gpointer) {
  // window.close(), or the WebDriver session ending: the window goes, and
  // with it the process.
  gtk_widget_destroy(shell_state().window);
}

// The page process ended: the page is loaded again, unless that is what it
// just did, and then the program ends with a message rather than show a
// window with nothing in it.
void on_page_process_ended(WebKitWebView* view, WebKitWebProcessTerminationReason, gpointer) {
  static PageRestarts restarts;
  // For the session's log, where a support call can find it.
  std::fprintf(stderr, "velmora: the page process ended\n");
  std::fflush(stderr);
  if (restarts.on_page_ended(std::chrono::steady_clock::now()) == PageEnd::reload) {
    webkit_web_view_load_uri(view, std::string(kPageUri).c_str());
    return;
  }
  show_start_failure({"L'affichage de la fenêtre s'est arrêté de nouveau aussitôt relancé.", {}});
}

// Lets the journeys see each load of the page end (test build only).
void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  std::fprintf(stderr, "velmora: the page is loaded\n");
  std::fflush(stderr);
}

// The installed icon theme's when the package put the icon there, as the menu
// entry shows it; otherwise (a build run from its tree) the embedded one.
void set_window_icons(GtkWindow* window, const AppContext& ctx) {
  if (gtk_icon_theme_has_icon(gtk_icon_theme_get_default(), kAppIdentifier)) {
    gtk_window_set_icon_name(window, kAppIdentifier);
    return;
  }
  GList* icons = nullptr;
  for (const std::string& png : ctx.icon_pngs) {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(png.data()), png.size(),
                                nullptr) &&
        gdk_pixbuf_loader_close(loader, nullptr)) {
      if (GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader)) {
        icons = g_list_append(icons, g_object_ref(pixbuf));
      }
    } else {
      gdk_pixbuf_loader_close(loader, nullptr);
    }
    g_object_unref(loader);
  }
  gtk_window_set_icon_list(window, icons);
  g_list_free_full(icons, g_object_unref);
}

void paint_background(GtkWidget* window, const WindowConfig& config) {
  std::string css = std::string("window { background-color: ") + config.background + "; }";
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(window),
                                 GTK_STYLE_PROVIDER(provider),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

WebKitWebContext* make_web_context(const AppContext& ctx) {
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new(
      "base-data-directory", ctx.web_folders.data.c_str(), "base-cache-directory",
      ctx.web_folders.cache.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  // One page, never browsed away from: no back-forward or page cache needed.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  register_private_scheme(context);
  allow_automation(context);
  // Left alone, the view takes the system's language (C on many machines:
  // month-first date fields).
  const char* const page_languages[] = {ctx.language.page, nullptr};
  webkit_web_context_set_preferred_languages(context, page_languages);
  const char* const spelling_languages[] = {ctx.language.spelling, nullptr};
  webkit_web_context_set_spell_checking_languages(context, spelling_languages);
  webkit_web_context_set_spell_checking_enabled(context, TRUE);
  return context;
}

// The page needs scripts, its styles and fonts, and printing; everything
// else the engine offers is off, so that nothing that got into the page could
// use it: no WebGL, no storage of the engine's own (the page keeps nothing
// there: the host stores everything), no media, sound, camera or peer
// connections, no fullscreen, no plugins, no page cache.
WebKitSettings* page_settings() {
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings, automation_built_in());
  // The test build's page messages go to standard output, for the tests' logs.
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, automation_built_in());
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  webkit_settings_set_enable_page_cache(settings, FALSE);
  webkit_settings_set_enable_webgl(settings, FALSE);
  webkit_settings_set_enable_html5_local_storage(settings, FALSE);
  webkit_settings_set_enable_html5_database(settings, FALSE);
  webkit_settings_set_enable_media(settings, FALSE);
  webkit_settings_set_enable_mediasource(settings, FALSE);
  webkit_settings_set_enable_media_stream(settings, FALSE);
  webkit_settings_set_enable_media_capabilities(settings, FALSE);
  webkit_settings_set_enable_encrypted_media(settings, FALSE);
  webkit_settings_set_enable_webaudio(settings, FALSE);
  webkit_settings_set_enable_webrtc(settings, FALSE);
  webkit_settings_set_enable_fullscreen(settings, FALSE);
  // Both do nothing in this engine's version, which has neither; set all the
  // same, should another version have them.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  webkit_settings_set_enable_plugins(settings, FALSE);
  webkit_settings_set_enable_java(settings, FALSE);
  G_GNUC_END_IGNORE_DEPRECATIONS
  return settings;
}

// Location, camera, notifications, clipboard reading, storage access...: the
// page asks for none, so whatever asks is refused.
gboolean on_permission_request(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
  webkit_permission_request_deny(request);
  return TRUE;
}

WebKitUserContentManager* make_content(const std::string& bridge) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  register_invoke_messages(content);
  WebKitUserScript* script = webkit_user_script_new(
      bridge.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  webkit_user_script_unref(script);
  if (const char* shim = automated_print_script()) {
    WebKitUserScript* print = webkit_user_script_new(shim, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                     WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                                                     nullptr, nullptr);
    webkit_user_content_manager_add_script(content, print);
    webkit_user_script_unref(print);
  }
  return content;
}

}  // namespace

std::expected<void, std::string> create_main_window(const AppContext& ctx,
                                                    const std::string& bridge) {
  ShellState& shell = shell_state();
  const WindowConfig& config = ctx.window;

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  if (!window) return std::unexpected(std::string("cannot create the main window"));
  gtk_window_set_title(GTK_WINDOW(window), config.title);
  gtk_window_set_default_size(GTK_WINDOW(window), config.width, config.height);
  GdkGeometry hints{};
  hints.min_width = config.min_width;
  hints.min_height = config.min_height;
  gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &hints, GDK_HINT_MIN_SIZE);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  gtk_window_set_role(GTK_WINDOW(window), config.label);
  paint_background(window, config);
  set_window_icons(GTK_WINDOW(window), ctx);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  WebKitWebContext* context = make_web_context(ctx);
  WebKitUserContentManager* content = make_content(bridge);
  WebKitSettings* settings = page_settings();

  GtkWidget* view = GTK_WIDGET(g_object_new(
      WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, "settings",
      settings, "is-controlled-by-automation", automation_built_in() ? TRUE : FALSE, nullptr));
  g_object_unref(settings);
  g_object_unref(content);
  if (!view) return std::unexpected(std::string("cannot create the web view"));

  GdkRGBA background;
  gdk_rgba_parse(&background, config.background);
  webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(view), &background);
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "close", G_CALLBACK(on_close_requested), nullptr);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_page_process_ended), nullptr);
  if (automation_built_in()) g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
  g_signal_connect(view, "permission-request", G_CALLBACK(on_permission_request), nullptr);
  install_context_menu(WEBKIT_WEB_VIEW(view));
  install_drop_guard(view);
  install_print_hook(WEBKIT_WEB_VIEW(view), ctx.web_folders.data);
  follow_caret_blink_timeout(view);

  gtk_container_add(GTK_CONTAINER(window), view);
  shell.window = window;
  shell.view = WEBKIT_WEB_VIEW(view);
  gtk_widget_show_all(window);
  gtk_window_present(GTK_WINDOW(window));
  webkit_web_view_load_uri(shell.view, std::string(kPageUri).c_str());
  return {};
}

}  // namespace velmora
