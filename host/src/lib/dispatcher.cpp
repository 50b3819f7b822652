#include "lib/dispatcher.h"

#include "lib/command_table.h"
#include "lib/json_parse.h"

namespace velmora {

std::optional<Answer> dispatch_command(CommandContext& ctx, std::string_view name, Json& args) {
  const CommandRow* row = find_command(name);
  if (!row) return std::nullopt;
  return row->run(ctx, args);
}

std::optional<Answer> dispatch_command(CommandContext& ctx, std::string_view name,
                                       std::string args_text) {
  const CommandRow* row = find_command(name);
  if (!row) return std::nullopt;
  return run_command(*row, ctx, std::move(args_text));
}

Answer run_command(const CommandRow& row, CommandContext& ctx, std::string args_text) {
  std::expected<Json, std::string> parsed = parse_json_arguments(args_text);
  // The text is no longer needed once read; an import's 100 MiB dump would
  // otherwise be held twice while the command runs.
  std::string().swap(args_text);
  if (!parsed) {
    // Its first argument is refused with the reader's reason; a command
    // without arguments reads nothing from the text and runs.
    if (row.first_key) {
      return std::unexpected(invalid_argument_text(row.first_key, row.name, parsed.error()));
    }
    parsed = Json();
  }
  return row.run(ctx, *parsed);
}

std::optional<Answer> dispatch_command(CommandContext& ctx, std::string_view name,
                                       std::string_view args_text, std::string body) {
  const CommandRow* row = find_command(name);
  if (!row) return std::nullopt;
  if (row->body_key.empty()) return std::unexpected(no_body_text(name));
  std::expected<Json, std::string> parsed = parse_json_arguments(args_text);
  if (!parsed) return std::unexpected(invalid_argument_text(row->first_key, row->name, parsed.error()));
  Json args = parsed->is_object() ? std::move(*parsed) : Json::object();
  // The bytes as they are: the command itself refuses a file that is not
  // UTF-8, which it could not tell once malformed bytes were replaced.
  args[std::string(row->body_key)] = std::move(body);
  return row->run(ctx, args);
}

}  // namespace velmora
