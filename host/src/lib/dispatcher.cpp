#include "lib/dispatcher.h"

#include "lib/command_table.h"
#include "lib/json_parse.h"
#include "lib/utf8_decode.h"

namespace velmora {

std::optional<Answer> dispatch_command(CommandContext& ctx, std::string_view name, Json& args) {
  const CommandRow* row = find_command(name);
  if (!row) return std::nullopt;
  return row->run(ctx, args);
}

std::optional<Answer> dispatch_command(CommandContext& ctx, std::string_view name,
                                       std::string args_text) {
  if (!find_command(name)) return std::nullopt;
  std::optional<Json> parsed = parse_json_arguments(args_text);
  // The text is no longer needed once read; an import's 100 MiB dump would
  // otherwise be held twice while the command runs.
  std::string().swap(args_text);
  Json args = parsed ? std::move(*parsed) : Json();
  return dispatch_command(ctx, name, args);
}

std::optional<Answer> dispatch_command(CommandContext& ctx, std::string_view name,
                                       std::string_view args_text, std::string body) {
  const CommandRow* row = find_command(name);
  if (!row) return std::nullopt;
  if (row->body_key.empty()) return std::unexpected(no_body_text(name));
  std::optional<Json> parsed = parse_json_arguments(args_text);
  Json args = parsed && parsed->is_object() ? std::move(*parsed) : Json::object();
  args[std::string(row->body_key)] = decode_utf8_as_page(std::move(body));
  return row->run(ctx, args);
}

}  // namespace velmora
