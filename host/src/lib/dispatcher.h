// The invoke handler: routes one named command with its JSON arguments to the
// code that does its work and answers it once.
//
// Called for one request at a time (the shell serves them in arrival order
// on its command worker); keeps no state between calls. Unknown names are not answered here: the caller rejects them itself
// with `unknown_command_text`.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lib/command_row.h"

namespace velmora {

// The answer of a known command, or std::nullopt for a name that is not one of
// the program's commands. `args_text` is the request's JSON argument text; text
// that is not JSON (two equal keys included) refuses the command's first
// argument with the reader's reason, and a command without arguments runs as
// with arguments that are not an object. The text is released as soon as it
// has been read (pass it with std::move).
std::optional<Answer> dispatch_command(CommandContext& ctx, std::string_view name,
                                       std::string args_text);

// The answer of `row`'s command to the argument text, read as above.
Answer run_command(const CommandRow& row, CommandContext& ctx, std::string args_text);

// The same for a request that carries a body besides its JSON argument text:
// the body fills the argument that the command's row names (`BodyText`), the
// file's bytes as they are, whatever the arguments hold under that
// key; arguments that are not an object count as none, and an unreadable
// argument text is refused as above. A command whose row names no body
// argument is refused without running.
std::optional<Answer> dispatch_command(CommandContext& ctx, std::string_view name,
                                       std::string_view args_text, std::string body);

// The same, for arguments already parsed (they may be moved from).
std::optional<Answer> dispatch_command(CommandContext& ctx, std::string_view name, Json& args);

}  // namespace velmora
