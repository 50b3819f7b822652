#include "shell/print_file_name.h"

#include "lib/utf8_decode.h"

namespace velmora {
namespace {

bool is_control(unsigned char c) { return c < 0x20 || c == 0x7f; }

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// The length of at most `max` bytes of the valid UTF-8 `text` that ends
// between two characters.
std::size_t cut_between_characters(const std::string& text, std::size_t max) {
  if (text.size() <= max) return text.size();
  std::size_t end = max;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return end;
}

}  // namespace

std::string print_file_stem(std::string_view name) {
  // Malformed bytes become U+FFFD: the cut below then always lands between characters.
  const std::string text = decode_utf8_as_page(std::string(name));
  std::string stem;
  stem.reserve(text.size());
  for (char c : text) {
    if (c == '/' || c == '\\') {
      stem += '-';
    } else if (is_control(static_cast<unsigned char>(c))) {
      stem += ' ';
    } else {
      stem += c;
    }
  }
  std::size_t begin = 0;
  while (begin < stem.size() && (stem[begin] == '.' || is_blank(stem[begin]))) ++begin;
  stem.erase(0, begin);
  stem.resize(cut_between_characters(stem, kPrintNameMaxBytes));
  while (!stem.empty() && (is_blank(stem.back()) || stem.back() == '.')) stem.pop_back();
  return stem.empty() ? std::string("document") : stem;
}

std::filesystem::path proposed_print_file(std::string_view name,
                                          const std::filesystem::path& documents,
                                          const std::filesystem::path& home) {
  const std::filesystem::path& folder = documents.empty() ? home : documents;
  return folder / (print_file_stem(name) + ".pdf");
}

}  // namespace velmora
