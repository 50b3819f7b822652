#include "shell/app_context.h"

#include "assets/embedded_file.h"

namespace velmora {
namespace {

// The web view's own folders are resolved the same way as the data folder,
// and fail for the same reason.
const std::string kNoDataFolderLeadIn = "Dossier de données introuvable : ";

}  // namespace

std::expected<AppContext, std::string> build_app_context() {
  AppContext ctx;
  auto data_dir = resolve_data_dir();
  if (!data_dir) return std::unexpected(kNoDataFolderLeadIn + data_dir.error());
  ctx.app.data_dir = *data_dir;
  auto folders = resolve_web_folders();
  if (!folders) return std::unexpected(kNoDataFolderLeadIn + folders.error());
  ctx.web_folders = *folders;
  for (const EmbeddedFile& icon : embedded_icons()) {
    if (!icon.path.ends_with(".png")) continue;
    auto bytes = unpack(icon);
    if (!bytes) return std::unexpected("Icône de la fenêtre illisible : " + bytes.error());
    ctx.icon_pngs.push_back(std::move(*bytes));
  }
  return ctx;
}

}  // namespace velmora
