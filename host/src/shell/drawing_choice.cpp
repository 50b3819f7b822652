/*
 * Looks in the device folder for a render node the process may read and write, and asks the engine
 * to draw on the main processor only when there is none.
 */
#include "shell/drawing_choice.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace velmora {

bool has_render_device(const std::filesystem::path& device_dir) {
  std::error_code error;
  // A missing or unreadable folder sets error, which ends the loop as if there were no device; a
  // failing increment ends it the same way.
  for (std::filesystem::directory_iterator it(device_dir, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with("renderD") && ::access(it->path().c_str(), R_OK | W_OK) == 0) return true;
  }
  return false;
}

void choose_drawing(const std::filesystem::path& device_dir) {
  // A value already set, even "0", is left as it is.
  if (std::getenv(kCpuDrawingVariable) != nullptr) return;
  if (!has_render_device(device_dir)) setenv(kCpuDrawingVariable, "1", 1);
}

}  // namespace velmora
