#include "shell/reveal_policy.h"

#include <algorithm>

namespace velmora {

namespace fs = std::filesystem;

std::expected<RevealTarget, std::string> reveal_target(const fs::path& data_dir,
                                                       const fs::path& requested) {
  if (requested.empty() || !requested.is_absolute()) {
    return std::unexpected(std::string("path must be absolute"));
  }
  std::error_code ec;
  fs::path root = fs::canonical(data_dir, ec);
  if (ec) return std::unexpected("data folder unavailable: " + ec.message());
  fs::path item = fs::canonical(requested, ec);
  if (ec) return std::unexpected("path unavailable: " + ec.message());

  // Compared by whole components, so "/data/app2" is not inside "/data/app".
  auto [root_end, item_it] = std::mismatch(root.begin(), root.end(), item.begin(), item.end());
  if (root_end != root.end()) {
    return std::unexpected(std::string("path is outside the application's data folder"));
  }
  fs::file_status status = fs::status(item, ec);
  if (ec) return std::unexpected("path unavailable: " + ec.message());
  if (fs::is_directory(status)) return RevealTarget{item, item};
  if (fs::is_regular_file(status)) return RevealTarget{item, item.parent_path()};
  return std::unexpected(std::string("path is neither a folder nor a file"));
}

}  // namespace velmora
