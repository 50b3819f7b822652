/*
 * Builds search keys. Text that is plain ASCII, or that is not well-formed UTF-8, only has A to Z
 * lowered. Well-formed UTF-8 is cut at each NUL, and each stretch goes through utf8proc with
 * decomposition, case folding and mark stripping before the two ligatures are spelled out.
 * search_words folds the whole query first, then splits the folded bytes at White_Space code
 * points, dropping empty and repeated words.
 */
#include "lib/search_fold.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "lib/utf8_decode.h"
#include "lib/white_space.h"

namespace velmora {
namespace {

void append_ascii_lower(std::string_view text, std::string& out) {
  // Bytes at 0x80 and above pass through unchanged, so the non-ASCII bytes of a malformed text
  // stay as they were.
  for (char c : text) out.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
}

// The two ligatures that case folding keeps, as French spells them out.
void append_spelled_out(std::string_view folded, std::string& out) {
  constexpr std::string_view kOe = "œ";
  constexpr std::string_view kAe = "æ";
  // This runs on text that is already case-folded, so capital ligatures have become lower case by
  // here; the test "ŒUVRE" gives "oeuvre".
  for (size_t i = 0; i < folded.size();) {
    const std::string_view rest = folded.substr(i);
    if (rest.starts_with(kOe)) {
      out += "oe";
      i += kOe.size();
    } else if (rest.starts_with(kAe)) {
      out += "ae";
      i += kAe.size();
    } else {
      out.push_back(folded[i++]);
    }
  }
}

// One stretch without NUL: the library reads a NUL as the end of the text.
void append_folded(std::string_view text, std::string& out) {
  utf8proc_uint8_t* folded = nullptr;
  const utf8proc_ssize_t length = utf8proc_map(
      reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
      static_cast<utf8proc_ssize_t>(text.size()), &folded,
      static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_DECOMPOSE | UTF8PROC_CASEFOLD |
                                     UTF8PROC_STRIPMARK));
  // Only on memory exhaustion: the text was checked to be well formed.
  if (length < 0) std::abort();
  append_spelled_out(
      std::string_view(reinterpret_cast<const char*>(folded), static_cast<size_t>(length)), out);
  std::free(folded);
}

}  // namespace

std::string search_fold(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // append_folded treats any negative length as exhaustion and aborts, so malformed text must
  // never reach it.
  if (ascii || !is_well_formed_utf8(text)) {
    append_ascii_lower(text, out);
    return out;
  }
  for (;;) {
    const size_t nul = text.find('\0');
    append_folded(text.substr(0, nul), out);
    if (nul == std::string_view::npos) return out;
    out.push_back('\0');
    text.remove_prefix(nul + 1);
  }
}

std::vector<std::string> search_words(std::string_view query) {
  const std::string folded = search_fold(query);
  std::vector<std::string> words;
  std::string word;
  const auto end_word = [&] {
    // The linear scan drops each repeat and keeps the word where it first appeared.
    if (!word.empty() && std::find(words.begin(), words.end(), word) == words.end()) {
      words.push_back(word);
    }
    word.clear();
  };
  for (size_t pos = 0; pos < folded.size();) {
    size_t length = 1;
    // A malformed byte gives no code point and a length of 1, so it stays in the current word
    // instead of splitting it.
    const std::optional<char32_t> c = code_point_at(folded, pos, length);
    if (c && is_white_space(*c)) {
      end_word();
    } else {
      word.append(folded, pos, length);
    }
    pos += length;
  }
  end_word();
  return words;
}

}  // namespace velmora
