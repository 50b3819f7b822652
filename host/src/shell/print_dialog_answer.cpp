#include "shell/print_dialog_answer.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <cstdio>
#include <vector>

#include "shell/print_dialog_window.h"
#include "shell/print_settings_store.h"
#include "shell/tooltips.h"

namespace velmora {
namespace {

PrintDialogAnswer next_answer = PrintDialogAnswer::kPrint;

constexpr guint kPollMs = 50;

// One dialog's answer, from its showing to its response.
struct Answer {
  bool print = true;
  bool printer_seen = false;  // the file printer is listed and the choice told
};

void find_tree_views(GtkWidget* widget, gpointer data) {
  if (GTK_IS_TREE_VIEW(widget)) {
    static_cast<std::vector<GtkTreeView*>*>(data)->push_back(GTK_TREE_VIEW(widget));
  } else if (GTK_IS_CONTAINER(widget)) {
    gtk_container_forall(GTK_CONTAINER(widget), find_tree_views, data);
  }
}

// Whether the row holds the file printer, in any of its object columns (the
// dialog's list keeps each row's printer as a plain object).
bool is_file_printer_row(GtkTreeModel* model, GtkTreeIter* row) {
  const char* file_printer = gtk_file_printer_name();
  for (int c = 0; c < gtk_tree_model_get_n_columns(model); ++c) {
    if (!g_type_is_a(gtk_tree_model_get_column_type(model, c), G_TYPE_OBJECT)) continue;
    GObject* object = nullptr;
    gtk_tree_model_get(model, row, c, &object, -1);
    const bool is_file = object && GTK_IS_PRINTER(object) &&
                         g_strcmp0(gtk_printer_get_name(GTK_PRINTER(object)), file_printer) == 0;
    if (object) g_object_unref(object);
    if (is_file) return true;
  }
  return false;
}

// The file printer's row in the dialog's list of printers, once listed.
bool file_printer_row(GtkDialog* dialog, GtkTreeView** list, GtkTreeIter* row) {
  std::vector<GtkTreeView*> views;
  find_tree_views(GTK_WIDGET(dialog), &views);
  for (GtkTreeView* view : views) {
    GtkTreeModel* model = gtk_tree_view_get_model(view);
    if (!model) continue;
    for (bool more = gtk_tree_model_get_iter_first(model, row); more;
         more = gtk_tree_model_iter_next(model, row)) {
      if (is_file_printer_row(model, row)) {
        *list = view;
        return true;
      }
    }
  }
  return false;
}

// Tells the test which printer the dialog opened with, and picks the file
// printer, as the user would, when it opened with none. False until the
// file printer is listed.
bool choose_printer(GtkDialog* dialog) {
  GtkTreeView* list = nullptr;
  GtkTreeIter row;
  if (!file_printer_row(dialog, &list, &row)) return false;
  // The dialog selects the printer it was given as it lists it: by now it has.
  GtkPrinter* chosen = gtk_print_unix_dialog_get_selected_printer(GTK_PRINT_UNIX_DIALOG(dialog));
  if (chosen) {
    std::fprintf(stderr, "velmora: the print dialog opened with the printer %s\n",
                 gtk_printer_get_name(chosen));
  } else {
    std::fprintf(stderr, "velmora: the print dialog opened with no printer chosen\n");
    gtk_tree_selection_select_iter(gtk_tree_view_get_selection(list), &row);
  }
  std::fflush(stderr);
  return true;
}

gboolean answer_when_ready(gpointer data) {
  auto* answer = static_cast<Answer*>(data);
  GtkDialog* dialog = shown_print_dialog();
  if (!dialog) return G_SOURCE_CONTINUE;
  if (answer->print) {
    if (!answer->printer_seen) {
      answer->printer_seen = choose_printer(dialog);
      return G_SOURCE_CONTINUE;
    }
    // "Imprimer" waits for the printer's details.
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
  gtk_dialog_response(dialog, answer->print ? GTK_RESPONSE_OK : GTK_RESPONSE_CANCEL);
  return G_SOURCE_REMOVE;
}

void delete_answer(gpointer data) { delete static_cast<Answer*>(data); }

}  // namespace

void set_print_dialog_answer(PrintDialogAnswer answer) { next_answer = answer; }

void answer_next_print_dialog() {
  const PrintDialogAnswer given = next_answer;
  next_answer = PrintDialogAnswer::kPrint;
  if (given == PrintDialogAnswer::kNone) return;
  auto* answer = new Answer;
  answer->print = given == PrintDialogAnswer::kPrint;
  g_timeout_add_full(G_PRIORITY_DEFAULT, kPollMs, answer_when_ready, answer, delete_answer);
}

}  // namespace velmora
