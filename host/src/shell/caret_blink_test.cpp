#include "shell/caret_blink.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct Blink {
  gboolean on = FALSE;
  gint period_ms = 0;
};

Blink blink_now() {
  Blink now;
  g_object_get(gtk_settings_get_default(), "gtk-cursor-blink", &now.on, "gtk-cursor-blink-time", &now.period_ms,
               nullptr);
  return now;
}

// Runs the main loop until the caret stands still, or a generous guard ends it.
bool stood_still() {
  bool guard_ended = false;
  guint guard = g_timeout_add_seconds(
      5, [](gpointer ended) { *static_cast<bool*>(ended) = true; return G_SOURCE_REMOVE; }, &guard_ended);
  while (blink_now().period_ms != G_MAXINT && !guard_ended) g_main_context_iteration(nullptr, TRUE);
  if (!guard_ended) g_source_remove(guard);
  return !guard_ended;
}

// Needs a display: the journeys run it under their X server (start.test.mjs);
// elsewhere it is skipped.
TEST(CaretBlink, StandsStillWithoutTurningBlinkingOff) {
  if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no display";

  struct Case {
    const char* name;
    gboolean desktop_blinks;
    gint period_after_input;  // the caret blinks again at the desktop's pace, or stays still
  } cases[] = {
      // A web view told not to blink keeps servicing the caret at every frame.
      {"desktop without blinking", FALSE, G_MAXINT},
      {"desktop blinking, after its timeout", TRUE, 1200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_object_set(gtk_settings_get_default(), "gtk-cursor-blink", c.desktop_blinks, "gtk-cursor-blink-time", 1200,
                 "gtk-cursor-blink-timeout", 1, nullptr);
    GtkWidget* view = gtk_event_box_new();
    g_object_ref_sink(view);
    follow_caret_blink_timeout(view);

    ASSERT_TRUE(stood_still());
    EXPECT_TRUE(blink_now().on);

    GdkEvent* click = gdk_event_new(GDK_BUTTON_PRESS);
    gboolean handled = FALSE;
    g_signal_emit_by_name(view, "button-press-event", click, &handled);
    gdk_event_free(click);
    EXPECT_FALSE(handled);
    EXPECT_TRUE(blink_now().on);
    EXPECT_EQ(blink_now().period_ms, c.period_after_input);
    g_object_unref(view);
  }
}

}  // namespace
}  // namespace velmora
