#include "shell/print_dialog_window.h"

#include <gtk/gtkunixprint.h>

#include <vector>

namespace velmora {
namespace {

std::vector<GtkWindow*> toplevels() {
  std::vector<GtkWindow*> windows;
  GList* list = gtk_window_list_toplevels();
  for (GList* l = list; l; l = l->next) windows.push_back(GTK_WINDOW(l->data));
  g_list_free(list);
  return windows;
}

}  // namespace

GtkDialog* shown_print_dialog() {
  for (GtkWindow* window : toplevels()) {
    if (GTK_IS_PRINT_UNIX_DIALOG(window) && gtk_widget_get_mapped(GTK_WIDGET(window))) {
      return GTK_DIALOG(window);
    }
  }
  return nullptr;
}

bool cancel_print_dialog() {
  GtkDialog* dialog = shown_print_dialog();
  if (!dialog) return false;
  // A question over the dialog runs a loop of its own inside the dialog's:
  // it ends first, or the dialog could not.
  for (GtkWindow* window : toplevels()) {
    if (GTK_IS_DIALOG(window) && gtk_window_get_transient_for(window) == GTK_WINDOW(dialog)) {
      gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_CANCEL);
    }
  }
  gtk_dialog_response(dialog, GTK_RESPONSE_CANCEL);
  return true;
}

}  // namespace velmora
