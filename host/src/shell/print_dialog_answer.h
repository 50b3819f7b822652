// Test build only: the print dialog answered as a user would, so that the
// test build prints through the very dialog the release shows.
//
// Once the next print dialog is on screen and ready, it gets the answer set
// last: "Imprimer" unless "Annuler" or no answer at all was asked for, which
// holds for one dialog only. A dialog given no answer stays open, as in front
// of a user who has walked away, until something else closes it. For "Imprimer", once the printers are listed, the standard error
// stream is told which printer the dialog opened with ("velmora: the print
// dialog opened with the printer NAME", or "... with no printer chosen", and
// the file printer is then picked as a user would), and the button is pressed
// once it can be.
#pragma once

namespace velmora {

enum class PrintDialogAnswer { kPrint, kCancel, kNone };

// The answer the next print dialog gets.
void set_print_dialog_answer(PrintDialogAnswer answer);

// Watches for the next print dialog and answers it; call before running it.
void answer_next_print_dialog();

}  // namespace velmora
