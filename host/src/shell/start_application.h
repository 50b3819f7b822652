// The host's life from process entry to exit.
//
// In order: the invoke key and the bridge built with it; the application
// context built on a thread of its own with an 8 MiB stack; the display, its
// frame kept light; the data folder claimed for this copy alone (a later copy
// brings the running one forward and ends); the main window and its view; the
// setup step (the database) once the loop is ready and before any command
// request is delivered; the loop. A start that cannot go on shows why in a
// dialog and ends with status 1 (without a display, a line on standard error
// is all); closing the window ends the process with status 0.
#pragma once

#include "shell/shell_state.h"

namespace velmora {

[[noreturn]] void start_application(const ShellOptions& options);

}  // namespace velmora
