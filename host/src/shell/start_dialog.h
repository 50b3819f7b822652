// The message dialog that a start which cannot go on shows before the process
// ends.
//
// Titled "Velmora", with a "Fermer" button; modal, on its own (the main window,
// if any, is gone first). Closing it, or the session ending the process with
// SIGTERM or SIGINT, ends the process with the given status. The test build
// also writes the dialog's texts to standard error once it is on screen, so the
// journeys can see what the doctor would read.
#pragma once

#include <string>

#include "shell/start_failure.h"

namespace velmora {

// Shows the dialog and ends the process with `status`. GTK must be initialised.
[[noreturn]] void show_dialog_and_exit(const std::string& primary, const std::string& secondary,
                                       int status);

// The dialog for a failed start, then status 1.
[[noreturn]] void show_start_failure(const StartFailure& failure);

}  // namespace velmora
