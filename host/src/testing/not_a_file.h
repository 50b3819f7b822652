// What may stand where the program expects one of its small files and is no
// file at all, for the tests of code that must refuse it without blocking.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace velmora::testing {

enum class NotAFile { kFifo, kLinkToDevZero, kFolder };

// Makes one at `path`; false when the system refused.
inline bool make_not_a_file(const std::filesystem::path& path, NotAFile kind) {
  std::error_code error;
  switch (kind) {
    case NotAFile::kFifo:
      return ::mkfifo(path.c_str(), 0600) == 0;
    case NotAFile::kLinkToDevZero:
      std::filesystem::create_symlink("/dev/zero", path, error);
      return !error;
    case NotAFile::kFolder:
      return std::filesystem::create_directory(path, error);
  }
  return false;
}

}  // namespace velmora::testing
