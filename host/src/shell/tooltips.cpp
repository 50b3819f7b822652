/*
 * Finds the tooltips on screen by walking GTK's toplevel windows for mapped ones hinted as
 * tooltips; tooltip_shown stops at the first, hide_tooltips hides each.
 */
#include "shell/tooltips.h"

#include <gtk/gtk.h>

namespace velmora {
namespace {

bool is_shown_tooltip(GtkWindow* window) {
  return gtk_widget_get_mapped(GTK_WIDGET(window)) &&
         gtk_window_get_type_hint(window) == GDK_WINDOW_TYPE_HINT_TOOLTIP;
}

// Calls `act` on each tooltip on screen until it answers false.
template <typename Act>
void for_each_shown_tooltip(Act act) {
  GList* windows = gtk_window_list_toplevels();
  for (GList* l = windows; l; l = l->next) {
    // Returning false from act ends the walk early; only the list itself is freed below, not the
    // windows in it.
    if (is_shown_tooltip(GTK_WINDOW(l->data)) && !act(GTK_WIDGET(l->data))) break;
  }
  g_list_free(windows);
}

}  // namespace

bool tooltip_shown() {
  bool shown = false;
  for_each_shown_tooltip([&](GtkWidget*) {
    shown = true;
    return false;
  });
  return shown;
}

void hide_tooltips() {
  for_each_shown_tooltip([](GtkWidget* tooltip) {
    gtk_widget_hide(tooltip);
    return true;
  });
}

}  // namespace velmora
