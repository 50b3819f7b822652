#include "shell/print_hook.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "shell/host_events.h"
#include "shell/print_dialog_answer.h"
#include "shell/print_dialog_window.h"
#include "shell/print_file_name.h"
#include "shell/print_settings_store.h"
#include "shell/shell_state.h"
#include "shell/tooltips.h"

namespace velmora {
namespace {

GtkPageSetup* page_setup_for(const std::string& paper) {
  GtkPaperSize* size = gtk_paper_size_new(paper == "A5" ? GTK_PAPER_NAME_A5 : GTK_PAPER_NAME_A4);
  GtkPageSetup* setup = gtk_page_setup_new();
  gtk_page_setup_set_paper_size(setup, size);
  gtk_page_setup_set_orientation(setup, GTK_PAGE_ORIENTATION_PORTRAIT);
  // The sheet's top and bottom padding (A4 14 and 11 mm, A5 10 and 8 mm),
  // which its print rules drop: held here, they stand above and below the text
  // of every page, not only the first and the last. The web view breaks pages
  // at the paper's height less these margins unless an @page rule sets its own
  // margins, so the page writes none. Left and right stay the sheet's padding.
  const bool a5 = paper == "A5";
  gtk_page_setup_set_top_margin(setup, a5 ? 10 : 14, GTK_UNIT_MM);
  gtk_page_setup_set_bottom_margin(setup, a5 ? 8 : 11, GTK_UNIT_MM);
  gtk_page_setup_set_left_margin(setup, 0, GTK_UNIT_MM);
  gtk_page_setup_set_right_margin(setup, 0, GTK_UNIT_MM);
  gtk_paper_size_free(size);
  return setup;
}

// The page keeps its inactivity lock waiting until it hears this.
const std::string kDispatchPrintEnded =
    "window.dispatchEvent(new Event('" + std::string(kPrintEndedEvent) + "'))";

void tell_page_printing_ended() {
  webkit_web_view_evaluate_javascript(shell_state().view, kDispatchPrintEnded.c_str(), -1, nullptr,
                                      nullptr, nullptr, nullptr, nullptr);
}

std::string file_uri(const std::filesystem::path& path) {
  char* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  std::string text = uri ? uri : "";
  g_free(uri);
  return text;
}

PrintSettingsStore* kept_settings = nullptr;

// The folder the last print to a file went to while it is still there (a
// removed folder or an unplugged disk is not proposed), else the documents
// folder, else home.
std::filesystem::path proposed_file(const std::string& name) {
  std::error_code ec;
  std::filesystem::path folder = kept_settings->file_folder();
  if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
    const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
    folder = documents ? documents : "";
  }
  return proposed_print_file(name, folder, g_get_home_dir());
}

// The settings kept from the last print, with what "Imprimer dans un fichier"
// proposes: a PDF named after the document.
GtkPrintSettings* print_settings_for(const std::string& name) {
  GtkPrintSettings* settings = kept_settings->for_next_print();
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  // A folder that makes no URI leaves GTK's own proposal.
  if (const std::string uri = file_uri(proposed_file(name)); !uri.empty()) {
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri.c_str());
  }
  return settings;
}

// One print, from the dialog to its end.
struct PrintJob {
#ifdef VELMORA_TEST_BUILD
  std::filesystem::path partial;
  std::filesystem::path final_path;
#endif
};

#ifdef VELMORA_TEST_BUILD
std::filesystem::path test_pdf_path() {
  if (const char* p = std::getenv("VELMORA_PRINT_PDF"); p && p[0] == '/') return p;
  return shell_state().app.data_dir.parent_path() / "velmora-print.pdf";
}

// The test's answer to the dialog: its file printer, writing into the test's
// folder. Written under another name first and renamed once complete, so a
// test that waits for the file never reads half a PDF.
void print_into_test_folder(GtkPrintSettings* settings, PrintJob& job) {
  const char* proposed = gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI);
  std::fprintf(stderr, "velmora: the print dialog proposes %s\n",
               proposed ? proposed : "GTK's own file");
  std::fflush(stderr);
  job.final_path = test_pdf_path();
  job.partial = job.final_path;
  job.partial += ".partial.pdf";
  // The printer is the one kept from the last print, or the one the answer
  // picks in the dialog, as a user would.
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, file_uri(job.partial).c_str());
}
#endif

void on_print_failed(WebKitPrintOperation*, GError* error, gpointer) {
  std::fprintf(stderr, "velmora: printing failed: %s\n", error->message);
}

void on_print_finished(WebKitPrintOperation* op, gpointer data) {
  auto* job = static_cast<PrintJob*>(data);
#ifdef VELMORA_TEST_BUILD
  std::error_code ec;
  std::filesystem::rename(job->partial, job->final_path, ec);
  if (ec) std::fprintf(stderr, "velmora: print to PDF failed: %s\n", ec.message().c_str());
#endif
  delete job;
  g_object_unref(op);
  tell_page_printing_ended();
}

// Stops the view from showing a tooltip while the dialog is open: the view
// hears no more of the pointer then, so it would stay over the page.
gboolean refuse_tooltip(GtkWidget* widget, gint, gint, gboolean, GtkTooltip*, gpointer) {
  g_signal_stop_emission_by_name(widget, "query-tooltip");
  return FALSE;
}

// What the page asked for with window.print().
struct PrintRequest {
  std::string paper;
  std::string name;
  // The milliseconds left before the page's inactivity lock, or none.
  std::optional<guint> lock_in_ms;
};

// The page hears nothing while the dialog is open, so the host keeps its
// inactivity lock's deadline: a dialog still open then is cancelled, and
// the page, told that printing ended, locks. A deadline already passed
// waits for the dialog to be on screen.
struct LockTimer {
  guint source = 0;
};

constexpr guint kDialogPollMs = 50;

gboolean close_dialog_at_lock(gpointer data) {
  auto* timer = static_cast<LockTimer*>(data);
  if (!cancel_print_dialog()) {
    timer->source = g_timeout_add(kDialogPollMs, close_dialog_at_lock, timer);
    return G_SOURCE_REMOVE;
  }
  timer->source = 0;
  std::fprintf(stderr, "velmora: the print dialog is closed: the inactivity delay has passed\n");
  std::fflush(stderr);
  return G_SOURCE_REMOVE;
}

void run_print_dialog(WebKitWebView* view, const PrintRequest& request) {
  WebKitPrintOperation* op = webkit_print_operation_new(view);
  GtkPageSetup* setup = page_setup_for(request.paper);
  webkit_print_operation_set_page_setup(op, setup);
  g_object_unref(setup);
  auto* job = new PrintJob;
  GtkPrintSettings* settings = print_settings_for(request.name);
#ifdef VELMORA_TEST_BUILD
  print_into_test_folder(settings, *job);
  answer_next_print_dialog();
#endif
  webkit_print_operation_set_print_settings(op, settings);
  g_object_unref(settings);
  g_signal_connect(op, "failed", G_CALLBACK(on_print_failed), nullptr);
  g_signal_connect(op, "finished", G_CALLBACK(on_print_finished), job);

  const gulong no_tooltip =
      g_signal_connect(view, "query-tooltip", G_CALLBACK(refuse_tooltip), nullptr);
  hide_tooltips();
  LockTimer lock_timer;
  if (request.lock_in_ms) {
    lock_timer.source = g_timeout_add(*request.lock_in_ms, close_dialog_at_lock, &lock_timer);
  }
  // A confirmed dialog finishes once its pages are drawn, failed or not; a
  // cancelled one prints nothing and never finishes.
  const WebKitPrintOperationResponse response =
      webkit_print_operation_run_dialog(op, GTK_WINDOW(shell_state().window));
  if (lock_timer.source) g_source_remove(lock_timer.source);
  g_signal_handler_disconnect(view, no_tooltip);
  if (response == WEBKIT_PRINT_OPERATION_RESPONSE_PRINT) {
    kept_settings->keep(webkit_print_operation_get_print_settings(op));
  }
  if (response == WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) {
    delete job;
    g_object_unref(op);
    tell_page_printing_ended();
  }
}

std::string string_property(JSCValue* object, const char* name) {
  std::string text;
  JSCValue* value = jsc_value_object_get_property(object, name);
  if (jsc_value_is_string(value)) {
    char* chars = jsc_value_to_string(value);
    text = chars;
    g_free(chars);
  }
  g_object_unref(value);
  return text;
}

// A count of milliseconds written by the page, or none for anything else.
std::optional<guint> milliseconds_property(JSCValue* object, const char* name) {
  const std::string text = string_property(object, name);
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return static_cast<guint>(std::stoul(text));
}

void on_page_read(GObject* source, GAsyncResult* result, gpointer) {
  auto* view = WEBKIT_WEB_VIEW(source);
  PrintRequest request;
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(view, result, &error);
  if (value) {
    if (jsc_value_is_object(value)) {
      request.paper = string_property(value, "paper");
      request.name = string_property(value, "name");
      request.lock_in_ms = milliseconds_property(value, "lockInMs");
    }
    g_object_unref(value);
  } else {
    g_error_free(error);  // nothing named: A4, a generic file name, no lock
  }
  run_print_dialog(view, request);
}

gboolean on_print(WebKitWebView* view, WebKitPrintOperation*, gpointer) {
  print_page(view);
  return TRUE;
}

}  // namespace

const char* automated_print_script() {
#ifdef VELMORA_TEST_BUILD
  // A request that fails prints nothing: printing has ended at once. A test
  // that sets window.velmoraPrintCancel has the next dialog cancelled.
  // One that sets window.velmoraPrintHold has the next dialog left open.
  static const std::string script =
      std::string("window.print = function print() {"
                  " const cancel = window.velmoraPrintCancel === true;"
                  " const hold = window.velmoraPrintHold === true;"
                  " window.velmoraPrintCancel = false;"
                  " window.velmoraPrintHold = false;"
                  " window.velmoraBridge.invoke('shell:print', { cancel, hold }).catch(() => ") +
      kDispatchPrintEnded + "); };";
  return script.c_str();
#else
  return nullptr;
#endif
}

void print_page(WebKitWebView* view) {
  // Read once window.print() has returned in the page, and the dialog run
  // from the answer, on a new operation.
  static constexpr char kReadJob[] =
      "({ paper: document.documentElement.dataset.paper || '',"
      " name: document.documentElement.dataset.printName || '',"
      " lockInMs: document.documentElement.dataset.autoLockInMs || '' })";
  webkit_web_view_evaluate_javascript(view, kReadJob, -1, nullptr, nullptr, nullptr, on_page_read,
                                      nullptr);
}

void install_print_hook(WebKitWebView* view, const std::filesystem::path& web_folder) {
  if (!kept_settings) {
    kept_settings = new PrintSettingsStore(web_folder / kPrintSettingsName, gtk_file_printer_name());
  }
  g_signal_connect(view, "print", G_CALLBACK(on_print), nullptr);
}

}  // namespace velmora
