// Which items the page may have shown in the file manager: only what lies in
// the application's data folder (the folder itself, its backups folder, a
// backup file). Nothing outside it, and never by opening a file.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace velmora {

struct RevealTarget {
  std::filesystem::path item;    // what the file manager shows (selected)
  std::filesystem::path folder;  // opened instead when no file manager answers
};

// The resolved target for `requested`, which must exist and resolve (links
// followed) to `data_dir` or something under it. A folder is its own fallback;
// a file falls back to the folder that holds it, so no file is ever opened.
std::expected<RevealTarget, std::string> reveal_target(const std::filesystem::path& data_dir,
                                                       const std::filesystem::path& requested);

}  // namespace velmora
