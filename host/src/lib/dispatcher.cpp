#include "lib/dispatcher.h"

#include "lib/command_table.h"

namespace velmora {

std::optional<Answer> dispatch_command(CommandContext& ctx, std::string_view name, Json& args) {
  const CommandRow* row = find_command(name);
  if (!row) return std::nullopt;
  return row->run(ctx, args);
}

std::optional<Answer> dispatch_command(CommandContext& ctx, std::string_view name,
                                       std::string_view args_text) {
  if (!find_command(name)) return std::nullopt;
  Json args = Json::parse(args_text, nullptr, /*allow_exceptions=*/false);
  if (args.is_discarded()) args = Json();
  return dispatch_command(ctx, name, args);
}

}  // namespace velmora
