/*
 * Resolves the web view's data and cache folders from the XDG base variables, falling back to
 * HOME, and fails with a French message when neither gives an absolute path.
 */
#include "shell/web_folders.h"

#include <cstdlib>

#include "lib/app_handle.h"

namespace velmora {
namespace {

std::expected<std::filesystem::path, std::string> base_folder(const char* variable,
                                                              const char* under_home) {
  // Only an absolute value counts: an empty or relative XDG_DATA_HOME falls through to HOME, so
  // with it unset and HOME=/home/a the result is /home/a/.local/share.
  if (const char* v = std::getenv(variable); v && v[0] == '/') return std::filesystem::path(v);
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    return std::filesystem::path(home) / under_home;
  }
  return std::unexpected(std::string("ni ") + variable + " ni HOME ne désignent un dossier absolu");
}

}  // namespace

std::expected<WebFolders, std::string> resolve_web_folders() {
  auto data = base_folder("XDG_DATA_HOME", ".local/share");
  if (!data) return std::unexpected(data.error());
  auto cache = base_folder("XDG_CACHE_HOME", ".cache");
  if (!cache) return std::unexpected(cache.error());
  // The data folder is one entry named after the identifier plus "-webview"; the cache is nested
  // as identifier/webview.
  return WebFolders{*data / (std::string(kAppIdentifier) + "-webview"),
                    *cache / kAppIdentifier / "webview"};
}

}  // namespace velmora
