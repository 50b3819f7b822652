#include "shell/reveal_policy.h"

#include <vector>

#include "lib/files.h"

namespace velmora {

namespace fs = std::filesystem;

namespace {

// Read after "Impossible d'ouvrir le dossier : " (shell_commands.cpp).
constexpr const char* kOutside = "ce chemin est en dehors du dossier de données de l'application";
constexpr const char* kNotAbsolute = "le chemin doit être absolu";
constexpr const char* kNeither = "ce chemin n'est ni un dossier ni un fichier";
constexpr const char* kFolderUnavailable = "dossier de données inaccessible : ";
constexpr const char* kPathUnavailable = "chemin inaccessible : ";

// The path's components, without the empty one a trailing separator leaves.
std::vector<fs::path> components(const fs::path& p) {
  std::vector<fs::path> parts;
  for (const fs::path& part : p) {
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

// Compared by whole components, so "/data/app2" is not inside "/data/app".
bool is_within(const fs::path& root, const fs::path& item) {
  const auto r = components(root);
  const auto i = components(item);
  if (i.size() < r.size()) return false;
  for (size_t k = 0; k < r.size(); ++k) {
    if (r[k] != i[k]) return false;
  }
  return true;
}

}  // namespace

std::expected<RevealTarget, std::string> reveal_target(const fs::path& data_dir,
                                                       const fs::path& requested) {
  if (requested.empty() || !requested.is_absolute()) {
    return std::unexpected(std::string(kNotAbsolute));
  }
  // Decided on the path as written before anything is looked up, so that a
  // path outside gets one answer whether or not it exists.
  if (!is_within(data_dir.lexically_normal(), requested.lexically_normal())) {
    return std::unexpected(std::string(kOutside));
  }
  std::error_code ec;
  const fs::path root = fs::canonical(data_dir, ec);
  if (ec) return std::unexpected(kFolderUnavailable + system_text(ec.value()));
  const fs::path item = fs::canonical(requested, ec);
  if (ec) {
    // A link inside may lead out: what it leads to is not told either.
    std::error_code weak_ec;
    const fs::path reached = fs::weakly_canonical(requested, weak_ec);
    if (weak_ec || !is_within(root, reached)) return std::unexpected(std::string(kOutside));
    return std::unexpected(kPathUnavailable + system_text(ec.value()));
  }
  if (!is_within(root, item)) return std::unexpected(std::string(kOutside));
  fs::file_status status = fs::status(item, ec);
  if (ec) return std::unexpected(kPathUnavailable + system_text(ec.value()));
  if (fs::is_directory(status)) return RevealTarget{item, item};
  if (fs::is_regular_file(status)) return RevealTarget{item, item.parent_path()};
  return std::unexpected(std::string(kNeither));
}

}  // namespace velmora
