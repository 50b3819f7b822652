#include "shell/app_context.h"

#include "assets/embedded_file.h"

namespace velmora {

std::expected<AppContext, std::string> build_app_context() {
  AppContext ctx;
  auto data_dir = resolve_data_dir();
  if (!data_dir) return std::unexpected("data folder: " + data_dir.error());
  ctx.app.data_dir = *data_dir;
  auto folders = resolve_web_folders();
  if (!folders) return std::unexpected("web view folders: " + folders.error());
  ctx.web_folders = *folders;
  for (const EmbeddedFile& icon : embedded_icons()) {
    if (!icon.path.ends_with(".png")) continue;
    auto bytes = unpack(icon);
    if (!bytes) return std::unexpected(bytes.error());
    ctx.icon_pngs.push_back(std::move(*bytes));
  }
  return ctx;
}

}  // namespace velmora
