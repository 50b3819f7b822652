// The host's life from process entry to exit.
//
// In order: the invoke key and the bridge built with it; the application
// context built on a thread of its own with an 8 MiB stack; the display, its
// frame kept light; the data folder claimed for this copy alone (a later copy
// brings the running one forward and ends); the main window and its view; the
// setup step (the database) once the loop is ready and before any command
// request is delivered; the loop. A start that cannot go on shows why in a
// dialog and ends with status 1 (without a display, a line on standard error
// is all). Closing the window, SIGTERM, SIGINT and SIGHUP end the process
// with status 0, the display going away with status 1; on each of these
// roads the command that runs ends, nothing queued starts, and the database
// closes cleanly first (its log folded into the file).
#pragma once

#include "shell/shell_state.h"

namespace velmora {

[[noreturn]] void start_application(const ShellOptions& options);

}  // namespace velmora
