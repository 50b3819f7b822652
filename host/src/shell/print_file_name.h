// The file the print dialog proposes when printing to a file: the document's
// own name (its number) in the folder given (the last file's, or the user's
// documents folder: print_hook.h), so that each document prints to a file of
// its own instead of replacing the last one.
//
// The name comes from the page, so it is made safe to be one file name: no
// folder separators or control characters, no leading dot (no hidden file, no
// "." or ".."), and bounded in length.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velmora {

// At most this many bytes of the page's name are kept, cut between characters.
inline constexpr std::size_t kPrintNameMaxBytes = 80;

// `name` as a safe file name without extension; "document" when nothing is left.
std::string print_file_stem(std::string_view name);

// `folder`/<stem>.pdf, `folder` being `documents` or, when that is empty, `home`.
std::filesystem::path proposed_print_file(std::string_view name,
                                          const std::filesystem::path& documents,
                                          const std::filesystem::path& home);

}  // namespace velmora
