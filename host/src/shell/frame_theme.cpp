#include "shell/frame_theme.h"

namespace velmora {

bool frame_is_dark(GdkScreen* screen) {
  // A window that is never shown, with the header bar that GTK draws as its
  // title bar, read as the real window's would be.
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_screen(GTK_WINDOW(window), screen);
  GtkWidget* bar = gtk_header_bar_new();
  gtk_style_context_add_class(gtk_widget_get_style_context(bar), "titlebar");
  gtk_window_set_titlebar(GTK_WINDOW(window), bar);
  GtkStyleContext* style = gtk_widget_get_style_context(bar);
  // As when the window has the focus: an unfocused bar's text is a grey in
  // light and dark themes alike.
  gtk_style_context_save(style);
  gtk_style_context_set_state(style, GTK_STATE_FLAG_NORMAL);
  GdkRGBA text;
  gtk_style_context_get_color(style, GTK_STATE_FLAG_NORMAL, &text);
  gtk_style_context_restore(style);
  gtk_widget_destroy(window);
  // Light text is drawn on a dark bar.
  const double luminance = 0.2126 * text.red + 0.7152 * text.green + 0.0722 * text.blue;
  return luminance > 0.5;
}

GtkStyleProvider* keep_frame_light(GdkScreen* screen) {
  g_object_set(gtk_settings_get_for_screen(screen), "gtk-application-prefer-dark-theme", FALSE,
               nullptr);
  if (!frame_is_dark(screen)) return nullptr;
  // Just above the theme in force (GTK lays it at the settings' priority):
  // the program's own style sheets and the user's gtk.css still come after.
  GtkCssProvider* light = gtk_css_provider_get_named("Adwaita", nullptr);
  gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(light),
                                            GTK_STYLE_PROVIDER_PRIORITY_SETTINGS + 1);
  return GTK_STYLE_PROVIDER(light);
}

}  // namespace velmora
