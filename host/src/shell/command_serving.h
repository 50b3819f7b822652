// Every command request, whether it reached the shell as a request to the
// private scheme or as a script message, served in one queue.
//
// Commands run one at a time in arrival order on one worker thread (the
// shell's own commands, which touch the window, on the main loop in their
// turn), so that the window keeps drawing and answering during a long one;
// each answer is handed back on the main loop. The request's body is read in
// its turn. A file sent in parts is joined here, and any other request ends a
// sending that broke off.
#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>

#include "lib/command_row.h"
#include "shell/body_parts.h"

namespace velmora {

struct CommandRequest {
  std::string command;
  // Present when the body is an argument's bytes (a file) rather than the
  // JSON argument text, which then comes beside it.
  std::optional<std::string> args_beside_body;
  // Present when the body is one part of a file sent in several requests; the
  // last part is the one with the arguments beside it.
  std::optional<PartPlace> part;
};

// Gives the request's whole body, or the text its refusal answers. Called on
// the worker, or on the main loop for the shell's own commands.
using BodyReader = std::function<std::expected<std::string, std::string>()>;

// Queues `request` behind every earlier one; `deliver` gets its answer on the
// main loop. Main loop only, once the setup step has run.
void serve_command(CommandRequest request, BodyReader read_body,
                   std::function<void(Answer)> deliver);

// At the end of the process, once the loop has stopped: the command that runs
// ends (or, cut short, is rolled back), nothing queued starts, and no command
// reaches the database afterwards.
void stop_serving_commands();

}  // namespace velmora
