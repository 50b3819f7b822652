#include "shell/caret_blink.h"

namespace velmora {
namespace {

// A blink period no one waits out: the caret is drawn and left as it is.
constexpr gint kStillPeriodMs = G_MAXINT;

struct CaretBlink {
  guint timer = 0;
  guint timeout_seconds = 0;
  gint period_ms = 0;  // the desktop's
  bool stopped = false;
};

CaretBlink& caret_blink() {
  static CaretBlink state;
  return state;
}

void set_blink_period(gint period_ms) {
  g_object_set(gtk_settings_get_default(), "gtk-cursor-blink", TRUE, "gtk-cursor-blink-time", period_ms, nullptr);
}

gboolean stop_blinking(gpointer) {
  CaretBlink& state = caret_blink();
  state.timer = 0;
  state.stopped = true;
  set_blink_period(kStillPeriodMs);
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
    set_blink_period(state.period_ms);
  }
  restart_timeout();
  return FALSE;
}

}  // namespace

void follow_caret_blink_timeout(GtkWidget* view) {
  gboolean blinks = FALSE;
  gint period = 0;
  gint timeout = 0;
  g_object_get(gtk_settings_get_default(), "gtk-cursor-blink", &blinks, "gtk-cursor-blink-time", &period,
               "gtk-cursor-blink-timeout", &timeout, nullptr);
  if (!blinks) {
    set_blink_period(kStillPeriodMs);
    return;
  }
  // GTK reads a timeout of G_MAXINT as "never stop".
  if (timeout <= 0 || timeout == G_MAXINT) return;
  CaretBlink& state = caret_blink();
  state.timeout_seconds = static_cast<guint>(timeout);
  state.period_ms = period;
  gtk_widget_add_events(view, GDK_KEY_PRESS_MASK | GDK_BUTTON_PRESS_MASK | GDK_SCROLL_MASK);
  constexpr const char* kInputSignals[] = {"key-press-event", "button-press-event", "scroll-event"};
  for (const char* signal : kInputSignals) {
    g_signal_connect(view, signal, G_CALLBACK(on_input), nullptr);
  }
  restart_timeout();
}

}  // namespace velmora
