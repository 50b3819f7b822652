/*
 * Maps an errno value to display text, sending full disk and full quota to one shared sentence,
 * and removes a folder's entries by name prefix, stopping only when listing the folder fails.
 */
#include "lib/files.h"

#include <cerrno>
#include <system_error>

namespace velmora {

std::string system_text(int error) {
  if (error == ENOSPC || error == EDQUOT) return kDiskFullText;
  return std::generic_category().message(error);
}

void remove_entries_with_prefix(const std::filesystem::path& dir, std::string_view prefix) {
  std::error_code error;
  // A failed listing step ends the loop, but a failed removal does not, so the other entries are
  // still tried.
  for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().filename().string().starts_with(prefix)) {
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

}  // namespace velmora
