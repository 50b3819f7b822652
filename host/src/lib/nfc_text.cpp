#include "lib/nfc_text.h"

#include <utf8proc.h>

#include <cstdlib>

#include "lib/utf8_decode.h"

namespace velmora {

namespace {

// One stretch without NUL: the library reads a NUL as the end of the text.
std::string compose(std::string_view text) {
  utf8proc_uint8_t* composed = nullptr;
  const utf8proc_ssize_t length =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                   static_cast<utf8proc_ssize_t>(text.size()), &composed,
                   static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  if (length < 0) return std::string(text);  // only on memory exhaustion: the text is well formed
  std::string result(reinterpret_cast<const char*>(composed), static_cast<size_t>(length));
  std::free(composed);
  return result;
}

}  // namespace

std::string nfc_text(std::string_view text) {
  // Plain ASCII is its own normal form, and most texts are.
  bool ascii = true;
  for (unsigned char c : text) {
    if (c >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii || !is_well_formed_utf8(text)) return std::string(text);
  // A NUL composes with nothing, so each stretch between NULs composes alone.
  std::string result;
  for (;;) {
    const size_t nul = text.find('\0');
    result += compose(text.substr(0, nul));
    if (nul == std::string_view::npos) return result;
    result.push_back('\0');
    text.remove_prefix(nul + 1);
  }
}

std::string_view first_characters(std::string_view text, size_t count) {
  size_t seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Each character begins with a byte that is not a continuation byte.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (seen == count) return text.substr(0, i);
      ++seen;
    }
  }
  return text;
}

}  // namespace velmora
