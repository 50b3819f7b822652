// The print dialog on screen: found among the application's windows, and
// closed as "Annuler" would close it, with any question it asked over itself
// (the file to replace) answered "Annuler" first.
#pragma once

#include <gtk/gtk.h>

namespace velmora {

// The print dialog the application shows, or null when none is open.
GtkDialog* shown_print_dialog();

// Cancels the print dialog that is open; false when none is.
bool cancel_print_dialog();

}  // namespace velmora
