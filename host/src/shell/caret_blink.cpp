#include "shell/caret_blink.h"

namespace velmora {
namespace {

struct CaretBlink {
  guint timer = 0;
  guint timeout_seconds = 0;
  bool stopped = false;
};

CaretBlink& caret_blink() {
  static CaretBlink state;
  return state;
}

void set_blinking(bool on) {
  g_object_set(gtk_settings_get_default(), "gtk-cursor-blink", on ? TRUE : FALSE, nullptr);
}

gboolean stop_blinking(gpointer) {
  CaretBlink& state = caret_blink();
  state.timer = 0;
  state.stopped = true;
  set_blinking(false);
  return G_SOURCE_REMOVE;
}

void restart_timeout() {
  CaretBlink& state = caret_blink();
  if (state.timer != 0) g_source_remove(state.timer);
  state.timer = g_timeout_add_seconds(state.timeout_seconds, stop_blinking, nullptr);
}

// Runs before the view handles the event, which then goes on as usual.
gboolean on_input(GtkWidget*, GdkEvent*, gpointer) {
  CaretBlink& state = caret_blink();
  if (state.stopped) {
    state.stopped = false;
    set_blinking(true);
  }
  restart_timeout();
  return FALSE;
}

}  // namespace

void follow_caret_blink_timeout(GtkWidget* view) {
  gboolean blinks = FALSE;
  gint timeout = 0;
  g_object_get(gtk_settings_get_default(), "gtk-cursor-blink", &blinks, "gtk-cursor-blink-timeout", &timeout,
               nullptr);
  // GTK reads a timeout of G_MAXINT as "never stop".
  if (!blinks || timeout <= 0 || timeout == G_MAXINT) return;
  caret_blink().timeout_seconds = static_cast<guint>(timeout);
  gtk_widget_add_events(view, GDK_KEY_PRESS_MASK | GDK_BUTTON_PRESS_MASK | GDK_SCROLL_MASK);
  constexpr const char* kInputSignals[] = {"key-press-event", "button-press-event", "scroll-event"};
  for (const char* signal : kInputSignals) {
    g_signal_connect(view, signal, G_CALLBACK(on_input), nullptr);
  }
  restart_timeout();
}

}  // namespace velmora
