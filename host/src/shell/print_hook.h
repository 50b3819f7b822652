// Printing from the page: window.print() prints the page's print area on the
// paper the page asked for, through the print dialog.
//
// Before it calls window.print() the page sets, on document.documentElement,
// dataset.paper ("A5" or "A4"), dataset.printName (the document's number) and
// dataset.autoLockInMs (the milliseconds left before its inactivity lock,
// absent when none is counting). The page hears nothing while the dialog is
// open: a dialog still open when that time has passed is cancelled, and the
// page locks once it hears that printing ended.
// The web view ignores CSS @page sizes, so the paper and the margins are set on
// the page setup here: the sheet's top and bottom margins, kept on every page a
// long sheet runs to. The output and its options are the ones the last print
// was confirmed with; when printing to a file, the dialog proposes the
// document's name in the folder the last file went to, else in the user's
// documents folder.
//
// The print dialog runs on an operation of its own, made once window.print()
// has returned in the page: the operation the view's `print` signal hands over
// belongs to the page's window.print() call, and once that has returned,
// printing through it leaves the window deaf to the user. The test build runs
// the same dialog, answered as a user would (see print_dialog_answer.h), and
// prints to $VELMORA_PRINT_PDF, else velmora-print.pdf beside the data base
// folder; a test can have the dialog left open instead (shell_commands.h). Once printing has ended (printed, failed or the dialog cancelled;
// for the test's PDF, once the file is complete) the page gets the window
// event "velmora-print-ended".
#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>

namespace velmora {

// The file, in the web view's own folder, that keeps the print settings
// from one print to the next (print_settings_store.h).
inline constexpr const char* kPrintSettingsName = "print-settings.ini";

// Takes over the view's `print` signal; the settings are kept in
// `web_folder`.
void install_print_hook(WebKitWebView* view, const std::filesystem::path& web_folder);

// A view controlled by WebDriver ignores window.print(). The test build
// therefore gives its page a window.print that asks the shell to print
// (`shell:print`); null in release builds, whose window.print is WebKit's own.
const char* automated_print_script();

// Prints the view's page as window.print() does.
void print_page(WebKitWebView* view);

}  // namespace velmora
