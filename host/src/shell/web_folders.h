// Where the web view keeps its own working files.
//
// Never inside the data folder (~/.local/share/com.velmora.app), which holds
// only the database, its backups and the protection file (and the empty lock
// and socket of the running copy, single_instance.h): backups and users look
// there, and the web engine's storage is no business of theirs. So the
// engine's lasting data goes to a sibling folder of its own,
// <data home>/com.velmora.app-webview, and its disposable cache under the
// per-user cache folder, <cache home>/com.velmora.app/webview.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace velmora {

struct WebFolders {
  std::filesystem::path data;
  std::filesystem::path cache;
};

// From XDG_DATA_HOME / XDG_CACHE_HOME when absolute, else from HOME. Fails
// with the French reason, naming the variables, when no absolute folder can be
// had.
std::expected<WebFolders, std::string> resolve_web_folders();

}  // namespace velmora
