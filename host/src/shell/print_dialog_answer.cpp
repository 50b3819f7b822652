#include "shell/print_dialog_answer.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <cstdio>

#include "shell/tooltips.h"

namespace velmora {
namespace {

bool next_answer_prints = true;

constexpr guint kPollMs = 50;

GtkDialog* shown_print_dialog() {
  GtkDialog* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* l = windows; l && !found; l = l->next) {
    if (GTK_IS_PRINT_UNIX_DIALOG(l->data) && gtk_widget_get_mapped(GTK_WIDGET(l->data))) {
      found = GTK_DIALOG(l->data);
    }
  }
  g_list_free(windows);
  return found;
}

gboolean answer_when_ready(gpointer data) {
  const bool print = GPOINTER_TO_INT(data) != 0;
  GtkDialog* dialog = shown_print_dialog();
  if (!dialog) return G_SOURCE_CONTINUE;
  if (print) {
    // The printers are listed after the dialog shows; "Imprimer" waits for one.
    GtkWidget* button = gtk_dialog_get_widget_for_response(dialog, GTK_RESPONSE_OK);
    if (!gtk_print_unix_dialog_get_selected_printer(GTK_PRINT_UNIX_DIALOG(dialog)) || !button ||
        !gtk_widget_is_sensitive(button)) {
      return G_SOURCE_CONTINUE;
    }
  }
  // What the user would see over the dialog, told to the test.
  if (tooltip_shown()) {
    std::fprintf(stderr, "velmora: a tooltip is drawn over the print dialog\n");
    std::fflush(stderr);
  }
  gtk_dialog_response(dialog, print ? GTK_RESPONSE_OK : GTK_RESPONSE_CANCEL);
  return G_SOURCE_REMOVE;
}

}  // namespace

void set_print_dialog_answer(bool print) { next_answer_prints = print; }

void answer_next_print_dialog() {
  g_timeout_add(kPollMs, answer_when_ready, GINT_TO_POINTER(next_answer_prints ? 1 : 0));
  next_answer_prints = true;
}

}  // namespace velmora
