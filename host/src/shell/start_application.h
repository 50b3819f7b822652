// The host's life from process entry to exit.
//
// In order: the invoke key and the bridge built with it; the application
// context built on a thread of its own with an 8 MiB stack; the window event
// loop with the main window and its view; the setup step (the database) once
// the loop is ready and before any command request is delivered; the loop.
// Every start-up failure writes a line to standard error and aborts; closing
// the window ends the process with status 0.
#pragma once

#include "shell/shell_state.h"

namespace velmora {

[[noreturn]] void start_application(const ShellOptions& options);

}  // namespace velmora
