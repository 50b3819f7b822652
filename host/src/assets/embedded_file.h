// A file compiled into the executable: its path and its Brotli-compressed bytes.
//
// Tables of these are written at build time by the embedder (host/tools) from
// a folder on disk; each table is reached through a function of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace velmora {

struct EmbeddedFile {
  std::string_view path;               // "/index.html", "/assets/x.js": always from the root
  std::span<const uint8_t> compressed;  // Brotli
  size_t size = 0;                      // bytes once decompressed
};

// The page's build output (dist/), every file.
std::span<const EmbeddedFile> embedded_page_files();

// The window icons (host/icons), every file.
std::span<const EmbeddedFile> embedded_icons();

// The file's original bytes. Fails with a short English reason when the stored
// bytes do not decompress to exactly `size` bytes.
std::expected<std::string, std::string> unpack(const EmbeddedFile& file);

// The file of `table` with exactly this path, or null.
const EmbeddedFile* find_file(std::span<const EmbeddedFile> table, std::string_view path);

}  // namespace velmora
