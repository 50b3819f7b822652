#include "shell/print_hook.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "shell/shell_state.h"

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
constexpr char kDispatchPrintEnded[] = "window.dispatchEvent(new Event('velmora-print-ended'))";

void tell_page_printing_ended() {
  webkit_web_view_evaluate_javascript(shell_state().view, kDispatchPrintEnded, -1, nullptr,
                                      nullptr, nullptr, nullptr, nullptr);
}

#ifdef VELMORA_TEST_BUILD
std::filesystem::path test_pdf_path() {
  if (const char* p = std::getenv("VELMORA_PRINT_PDF"); p && p[0] == '/') return p;
  return shell_state().app.data_dir.parent_path() / "velmora-print.pdf";
}

struct PdfJob {
  std::filesystem::path partial;
  std::filesystem::path final_path;
};

void on_pdf_finished(WebKitPrintOperation* op, gpointer data) {
  auto* job = static_cast<PdfJob*>(data);
  std::error_code ec;
  // Renamed only when complete, so a test that waits for the file never reads
  // half a PDF.
  std::filesystem::rename(job->partial, job->final_path, ec);
  if (ec) std::fprintf(stderr, "velmora: print to PDF failed: %s\n", ec.message().c_str());
  delete job;
  g_object_unref(op);
  tell_page_printing_ended();
}

void on_pdf_failed(WebKitPrintOperation*, GError* error, gpointer) {
  std::fprintf(stderr, "velmora: print to PDF failed: %s\n", error->message);
}

void print_to_pdf(WebKitPrintOperation* op) {
  auto* job = new PdfJob;
  job->final_path = test_pdf_path();
  job->partial = job->final_path;
  job->partial += ".partial.pdf";
  GFile* file = g_file_new_for_path(job->partial.c_str());
  char* uri = g_file_get_uri(file);
  GtkPrintSettings* settings = gtk_print_settings_new();
  // The file printer bears GTK's translated name: "Imprimer dans un fichier"
  // on a French desktop.
  gtk_print_settings_set_printer(settings, g_dgettext("gtk30", "Print to File"));
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
  webkit_print_operation_set_print_settings(op, settings);
  g_signal_connect(op, "failed", G_CALLBACK(on_pdf_failed), nullptr);
  g_signal_connect(op, "finished", G_CALLBACK(on_pdf_finished), job);
  webkit_print_operation_print(op);
  g_object_unref(settings);
  g_free(uri);
  g_object_unref(file);
}
#endif

void on_paper_read(GObject* source, GAsyncResult* result, gpointer data) {
  auto* op = static_cast<WebKitPrintOperation*>(data);
  std::string paper;
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result,
                                                               &error);
  if (value) {
    if (jsc_value_is_string(value)) {
      char* text = jsc_value_to_string(value);
      paper = text;
      g_free(text);
    }
    g_object_unref(value);
  } else {
    g_error_free(error);  // no paper named: A4
  }
  GtkPageSetup* setup = page_setup_for(paper);
  webkit_print_operation_set_page_setup(op, setup);
  g_object_unref(setup);
#ifdef VELMORA_TEST_BUILD
  print_to_pdf(op);  // keeps `op` until finished
#else
  // The dialog runs after window.print() has returned in the page. A cancelled
  // dialog prints nothing and never finishes; a confirmed one finishes once
  // its pages are drawn, failed or not.
  g_signal_connect(op, "finished",
                   G_CALLBACK(+[](WebKitPrintOperation*, gpointer) { tell_page_printing_ended(); }),
                   nullptr);
  if (webkit_print_operation_run_dialog(op, GTK_WINDOW(shell_state().window)) ==
      WEBKIT_PRINT_OPERATION_RESPONSE_CANCEL) {
    tell_page_printing_ended();
  }
  g_object_unref(op);
#endif
}

// Takes a reference to `op` until it has printed.
void print_with_page_paper(WebKitWebView* view, WebKitPrintOperation* op) {
  static constexpr char kReadPaper[] = "document.documentElement.dataset.paper || ''";
  webkit_web_view_evaluate_javascript(view, kReadPaper, -1, nullptr, nullptr, nullptr,
                                      on_paper_read, op);
}

gboolean on_print(WebKitWebView* view, WebKitPrintOperation* op, gpointer) {
  print_with_page_paper(view, WEBKIT_PRINT_OPERATION(g_object_ref(op)));
  return TRUE;
}

}  // namespace

const char* automated_print_script() {
#ifdef VELMORA_TEST_BUILD
  // A request that fails prints nothing: printing has ended at once.
  static const std::string script =
      std::string("window.print = function print() {"
                  " window.velmoraBridge.invoke('shell:print', {}).catch(() => ") +
      kDispatchPrintEnded + "); };";
  return script.c_str();
#else
  return nullptr;
#endif
}

void print_page(WebKitWebView* view) { print_with_page_paper(view, webkit_print_operation_new(view)); }

void install_print_hook(WebKitWebView* view) {
  g_signal_connect(view, "print", G_CALLBACK(on_print), nullptr);
}

}  // namespace velmora
