/*
 * Builds and runs the modal error dialog that ends a start which cannot go on. show_start_failure
 * logs the failure to standard error, turns it into the dialog's two texts and passes them to
 * show_dialog_and_exit. That function first destroys the main window, then runs the dialog until
 * Close, SIGTERM or SIGINT answers it, and exits with the given status without unwinding.
 */
#include "shell/start_dialog.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "shell/automation.h"
#include "shell/shell_state.h"

namespace velmora {
namespace {

constexpr const char* kTitle = "Velmora";

// SIGTERM and SIGINT answer the dialog as its Close button does, so gtk_dialog_run returns and the
// process ends with the caller's status; the source stays installed for a repeated signal.
gboolean on_end_signal(gpointer dialog) {
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CLOSE);
  return G_SOURCE_CONTINUE;
}

void on_mapped(GtkWidget* dialog, gpointer) {
  GtkMessageDialog* message = GTK_MESSAGE_DIALOG(dialog);
  gchar* primary = nullptr;
  gchar* secondary = nullptr;
  // g_object_get hands back copies of both texts, freed below; either may be null, which prints as
  // empty.
  g_object_get(message, "text", &primary, "secondary-text", &secondary, nullptr);
  std::fprintf(stderr, "velmora: dialog shown: %s\n%s\n%s\nvelmora: end of dialog\n",
               gtk_window_get_title(GTK_WINDOW(dialog)), primary ? primary : "",
               secondary ? secondary : "");
  std::fflush(stderr);
  g_free(primary);
  g_free(secondary);
}

// The main window goes first: its page must send no command while the
// dialog's loop runs, and closing it must not end that loop.
void close_main_window() {
  ShellState& shell = shell_state();
  if (!shell.window) return;
  g_signal_handlers_disconnect_by_func(shell.window, reinterpret_cast<gpointer>(gtk_main_quit),
                                       nullptr);
  gtk_widget_destroy(shell.window);
  shell.window = nullptr;
  shell.view = nullptr;
}

}  // namespace

void show_dialog_and_exit(const std::string& primary, const std::string& secondary, int status) {
  close_main_window();
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR,
                                             GTK_BUTTONS_NONE, "%s", primary.c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(dialog), "%s", secondary.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), kTitle);
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  gtk_dialog_add_button(GTK_DIALOG(dialog), "Fermer", GTK_RESPONSE_CLOSE);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_CLOSE);
  if (automation_built_in()) g_signal_connect(dialog, "map", G_CALLBACK(on_mapped), nullptr);
  // The dialog pointer stays valid for these handlers, because the process exits before the dialog
  // could be destroyed.
  g_unix_signal_add(SIGTERM, on_end_signal, dialog);
  g_unix_signal_add(SIGINT, on_end_signal, dialog);
  gtk_dialog_run(GTK_DIALOG(dialog));
  std::fflush(nullptr);
  // _exit skips atexit handlers and stream teardown, which is why every buffered stream is flushed
  // just above.
  _exit(status);
}

void show_start_failure(const StartFailure& failure) {
  // Also for the session's log, where a support call can find it.
  std::fprintf(stderr, "velmora: the start failed: %s%s%s\n", failure.message.c_str(),
               failure.file.empty() ? "" : ": ", failure.file.c_str());
  StartFailureText text = start_failure_text(failure);
  show_dialog_and_exit(text.primary, text.secondary, 1);
}

}  // namespace velmora
