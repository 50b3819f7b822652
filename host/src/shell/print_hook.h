// Printing from the page: window.print() prints the page's print area on the
// paper the page asked for.
//
// The page sets document.documentElement.dataset.paper to "A5" or "A4" before
// it calls window.print(); the web view ignores CSS @page sizes, so the paper
// and the margins are set on the page setup here: the sheet's top and bottom
// margins, kept on every page a long sheet runs to. Release builds show the print
// dialog with that page setup; the test build writes a PDF instead
// ($VELMORA_PRINT_PDF, else velmora-print.pdf in the data base folder). Once
// printing has ended (printed, failed or the dialog cancelled; for the PDF,
// once the file is complete) the page gets the window event
// "velmora-print-ended".
#pragma once

#include <webkit2/webkit2.h>

namespace velmora {

// Takes over the view's `print` signal.
void install_print_hook(WebKitWebView* view);

// A view controlled by WebDriver ignores window.print(). The test build
// therefore gives its page a window.print that asks the shell to print
// (`shell:print`); null in release builds, whose window.print is WebKit's own.
const char* automated_print_script();

// Prints the view's page as window.print() would (test build's `shell:print`).
void print_page(WebKitWebView* view);

}  // namespace velmora
