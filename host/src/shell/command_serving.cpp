#include "shell/command_serving.h"

#include <glib.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "lib/command_queue.h"
#include "lib/dispatcher.h"
#include "shell/invoke_request.h"
#include "shell/shell_commands.h"
#include "shell/shell_state.h"

namespace velmora {
namespace {

// The parts of the file being sent; touched by one request at a time, in
// their order (on the worker, or on the main loop for the shell's commands).
BodyParts& body_parts() {
  static BodyParts* parts = new BodyParts;
  return *parts;
}

Answer run_request(const CommandRequest& request, const BodyReader& read_body) {
  auto read = read_body();
  if (!read) {
    body_parts().drop();
    return std::unexpected(read.error());
  }
  // A part before the last is only kept; the last one runs the command on
  // the whole file. Any other request, the shell's own included, ends a
  // broken-off sending.
  auto body = body_parts().take(request.command, request.part,
                                request.args_beside_body.has_value(), std::move(*read));
  if (!body) return std::unexpected(body.error());
  if (!*body) return std::string("null");
  ShellState& shell = shell_state();
  std::optional<Answer> answer;
  if (request.command.starts_with(kShellCommandPrefix)) {
    if (request.args_beside_body) return std::unexpected(no_body_text(request.command));
    answer = run_shell_command(request.command, **body);
  } else if (request.args_beside_body) {
    answer = dispatch_command(shell.context, request.command, *request.args_beside_body,
                              std::move(**body));
  } else {
    answer = dispatch_command(shell.context, request.command, std::move(**body));
  }
  if (!answer) answer = std::unexpected(unknown_command_text(request.command));
  return std::move(*answer);
}

gboolean run_posted_task(gpointer data) {
  auto* task = static_cast<CommandQueue::Task*>(data);
  (*task)();
  return G_SOURCE_REMOVE;
}

void delete_posted_task(gpointer data) { delete static_cast<CommandQueue::Task*>(data); }

// Stopped, never destroyed, at the end of the process.
CommandQueue& command_queue() {
  static CommandQueue* queue = new CommandQueue([](CommandQueue::Task task) {
    g_idle_add_full(G_PRIORITY_DEFAULT, run_posted_task, new CommandQueue::Task(std::move(task)),
                    delete_posted_task);
  });
  return *queue;
}

}  // namespace

void serve_command(CommandRequest request, BodyReader read_body,
                   std::function<void(Answer)> deliver) {
  ShellState& shell = shell_state();
  if (!shell.setup_done) {
    // The setup step runs before the loop delivers anything; reaching this is
    // a broken start-up order.
    std::fprintf(stderr, "velmora: a command request arrived before the setup step\n");
    std::abort();
  }
  if (shell.options.on_command_request) shell.options.on_command_request(request.command);
  const auto where = request.command.starts_with(kShellCommandPrefix)
                         ? CommandQueue::Where::main_loop
                         : CommandQueue::Where::worker;
  command_queue().push(
      where,
      [request = std::move(request), read_body = std::move(read_body)] {
        return run_request(request, read_body);
      },
      std::move(deliver));
}

void stop_serving_commands() { command_queue().stop(); }

}  // namespace velmora
