/*
 * Finds the per-user data folder from the environment, preferring XDG_DATA_HOME to HOME, and
 * accepts either only when it begins with a slash.
 */
#include "lib/app_handle.h"

#include <cstdlib>

namespace velmora {

std::expected<std::filesystem::path, std::string> resolve_data_dir() {
  // The base-directory convention ignores a relative XDG_DATA_HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    return std::filesystem::path(xdg) / kAppIdentifier;
  }
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    return std::filesystem::path(home) / ".local" / "share" / kAppIdentifier;
  }
  return std::unexpected(std::string(kNoDataHomeText));
}

}  // namespace velmora
