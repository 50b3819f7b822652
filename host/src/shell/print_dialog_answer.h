// Test build only: the print dialog answered as a user would, so that the
// test build prints through the very dialog the release shows.
//
// Once the next print dialog is on screen and ready (for "Imprimer", a printer
// is chosen and the button can be pressed), it gets the answer set last:
// "Imprimer" unless a cancel was asked for, which holds for one dialog only.
#pragma once

namespace velmora {

// The answer the next print dialog gets: "Imprimer" (true) or "Annuler".
void set_print_dialog_answer(bool print);

// Watches for the next print dialog and answers it; call before running it.
void answer_next_print_dialog();

}  // namespace velmora
