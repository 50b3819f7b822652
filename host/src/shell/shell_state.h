// The shell's state for the life of the process, on the main thread only.
//
// Holds the invoke key, the application handle, the database state once the
// setup step has registered it, and the main view. Never released: the process
// ends directly once the loop returns and the database is closed.
#pragma once

#include <webkit2/webkit2.h>

#include <memory>
#include <span>
#include <string>

#include "assets/embedded_file.h"
#include "db/db_state.h"
#include "lib/app_handle.h"
#include "lib/command_row.h"

namespace velmora {

struct ShellOptions {
  std::span<const EmbeddedFile> page_files;
  // Called with each accepted request's command name before it is served;
  // used only by the start-up benchmark (null in the application).
  void (*on_command_request)(const std::string& command) = nullptr;
};

struct ShellState {
  ShellOptions options;
  std::string invoke_key;
  AppHandle app;
  std::unique_ptr<DbState> db;
  CommandContext context;  // points at `db` and `app`
  bool setup_done = false;
  // This copy holds the data folder's lock (see claim_data_folder).
  bool data_folder_claimed = false;
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
};

// The one instance.
ShellState& shell_state();

}  // namespace velmora
