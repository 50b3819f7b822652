// The application handle that the protection commands receive in place of the
// database state: it tells them where the per-user data folder is.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace velmora {

inline constexpr const char* kAppIdentifier = "com.velmora.app";

struct AppHandle {
  std::filesystem::path data_dir;  // holds tressolane.db, backups and auth.json
};

// Why no per-user data folder can be had; it follows "Dossier de données
// introuvable : " wherever the doctor is shown it.
inline constexpr const char* kNoDataHomeText =
    "ni XDG_DATA_HOME ni HOME ne désignent un dossier absolu";

// The per-user data folder ($XDG_DATA_HOME, else ~/.local/share) joined with the
// application identifier. Fails with kNoDataHomeText when neither XDG_DATA_HOME
// nor HOME gives an absolute folder.
std::expected<std::filesystem::path, std::string> resolve_data_dir();

}  // namespace velmora
