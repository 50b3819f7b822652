#include "shell/start_failure.h"

#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "db/database.h"

namespace velmora {
namespace {

bool usable_folder(const std::filesystem::path& folder) {
  struct stat st{};
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         ::access(folder.c_str(), R_OK | W_OK | X_OK) == 0;
}

std::string display_name(const std::filesystem::path& file) {
  gchar* name = g_filename_display_name(file.c_str());
  std::string text = name;
  g_free(name);
  return text;
}

}  // namespace

std::filesystem::path setup_failure_file(const std::filesystem::path& data_dir) {
  if (!usable_folder(data_dir)) return data_dir;
  // A database behind a link that leads nowhere stops the start before the
  // backups folder is made.
  const std::filesystem::path db = data_dir / kDatabaseFileName;
  struct stat st{};
  if (::lstat(db.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && ::stat(db.c_str(), &st) != 0) return db;
  // A link in the backups folder's place is left as it is by the start,
  // whatever it leads to, so it is never where the start stopped.
  const std::filesystem::path backups = data_dir / kBackupFolderName;
  const bool linked = ::lstat(backups.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  if (!linked && !usable_folder(backups)) return backups;
  return db;
}

StartFailureText start_failure_text(const StartFailure& failure) {
  StartFailureText text;
  text.primary = "Velmora n'a pas pu démarrer.";
  text.secondary = failure.message;
  if (!failure.file.empty()) text.secondary += "\n\nFichier : " + display_name(failure.file);
  if (failure.data_untouched) text.secondary += "\n\nVos données ont été laissées telles quelles.";
  return text;
}

}  // namespace velmora
