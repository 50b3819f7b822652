// The program's own frame (the window's title bar, its dialogs) stays in the
// light theme whatever the desktop's theme: a dark theme chosen by name, by
// its dark variant, by GTK_THEME or by the desktop's preference for dark.
#pragma once

#include <gtk/gtk.h>

namespace velmora {

// Whether the theme in force draws a window's title bar dark (light text).
bool frame_is_dark(GdkScreen* screen);

// Asks for the light variant and, when the theme in force still draws the
// frame dark, lays GTK's built-in light theme over it for `screen`. Answers
// the provider laid over (owned by GTK), or null when none was needed. Call
// after GTK is initialised, before any window is made.
GtkStyleProvider* keep_frame_light(GdkScreen* screen);

}  // namespace velmora
