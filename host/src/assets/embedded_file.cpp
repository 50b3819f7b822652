/*
 * Decompresses an embedded file into a buffer of its recorded size. Finds a file in a table by a
 * linear scan for the exact, case-sensitive path, returning the first match.
 */
#include "assets/embedded_file.h"

#include <brotli/decode.h>

namespace velmora {

std::expected<std::string, std::string> unpack(const EmbeddedFile& file) {
  std::string out(file.size, '\0');
  size_t written = out.size();
  BrotliDecoderResult r = BrotliDecoderDecompress(
      file.compressed.size(), file.compressed.data(), &written,
      reinterpret_cast<uint8_t*>(out.data()));
  // written starts as the buffer's capacity and ends as the number of bytes produced, so output
  // that comes up short also fails.
  if (r != BROTLI_DECODER_RESULT_SUCCESS || written != file.size) {
    return std::unexpected("embedded file " + std::string(file.path) + " does not decompress");
  }
  return out;
}

const EmbeddedFile* find_file(std::span<const EmbeddedFile> table, std::string_view path) {
  for (const EmbeddedFile& f : table) {
    if (f.path == path) return &f;
  }
  return nullptr;
}

}  // namespace velmora
