// Small file-system helpers shared by the owners of the data folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velmora {

// What the doctor reads for a full disk, whichever step met it.
inline constexpr const char* kDiskFullText = "Le disque est plein : libérez de la place, puis réessayez.";

// The system's text for an errno value, kDiskFullText for a full disk or
// quota; safe on any thread.
std::string system_text(int error);

// Removes every entry of `dir` whose name begins with `prefix`: what a killed
// write left under a temporary name. Failures are passed over: a leftover is
// only clutter, and the next start tries again.
void remove_entries_with_prefix(const std::filesystem::path& dir, std::string_view prefix);

}  // namespace velmora
