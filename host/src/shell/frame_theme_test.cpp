#include "shell/frame_theme.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace velmora {
namespace {

// Needs a display: the journeys run it under their X server (start.test.mjs);
// elsewhere it is skipped.
TEST(FrameTheme, StaysLightWhateverTheDesktopTheme) {
  setenv("GTK_THEME", "Adwaita:dark", 1);
  if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no display";
  GdkScreen* screen = gdk_screen_get_default();
  GtkSettings* settings = gtk_settings_get_for_screen(screen);

  struct Case {
    const char* gtk_theme;  // null: the desktop's settings decide
    const char* theme_name;
    bool prefer_dark;
    bool dark_before;
    bool laid_over;  // the light theme had to be laid over the one in force
  } cases[] = {
      {"Adwaita:dark", "Adwaita", false, true, true},
      {"HighContrastInverse", "Adwaita", false, true, true},
      {nullptr, "Adwaita", true, true, false},  // asking for the light variant is enough
      {nullptr, "Adwaita", false, false, false},
      {"Adwaita", "Adwaita", false, false, false},
      {"HighContrast", "Adwaita", false, false, false},  // a light theme of the user's is kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gtk_theme ? c.gtk_theme : (c.prefer_dark ? "prefers dark" : "default"));
    if (c.gtk_theme) setenv("GTK_THEME", c.gtk_theme, 1); else unsetenv("GTK_THEME");
    // Setting the theme name has GTK read its theme (and GTK_THEME) again.
    g_object_set(settings, "gtk-application-prefer-dark-theme", c.prefer_dark, "gtk-theme-name",
                 c.theme_name, nullptr);
    ASSERT_EQ(frame_is_dark(screen), c.dark_before);
    GtkStyleProvider* laid = keep_frame_light(screen);
    EXPECT_EQ(laid != nullptr, c.laid_over);
    EXPECT_FALSE(frame_is_dark(screen));
    if (laid) gtk_style_context_remove_provider_for_screen(screen, laid);
  }
}

}  // namespace
}  // namespace velmora
