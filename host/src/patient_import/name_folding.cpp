#include "patient_import/name_folding.h"

#include <utf8proc.h>

#include <vector>

#include "lib/white_space.h"

namespace velmora {
namespace {

bool is_hyphen(char32_t c) { return c == U'-' || (c >= 0x2010 && c <= 0x2015) || c == 0x2212; }

// Stands between the two names; never part of a folded name.
constexpr char32_t kBetweenNames = 0;

void append_folded(std::string_view name, std::u32string& out) {
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(name.data());
  const auto size = static_cast<utf8proc_ssize_t>(name.size());
  constexpr auto kOptions = static_cast<utf8proc_option_t>(UTF8PROC_DECOMPOSE | UTF8PROC_COMPAT |
                                                           UTF8PROC_STRIPMARK | UTF8PROC_CASEFOLD);
  std::vector<utf8proc_int32_t> points(name.size() * 2 + 8);
  utf8proc_ssize_t count = utf8proc_decompose(
      bytes, size, points.data(), static_cast<utf8proc_ssize_t>(points.size()), kOptions);
  if (count > static_cast<utf8proc_ssize_t>(points.size())) {
    points.resize(static_cast<size_t>(count));
    count = utf8proc_decompose(bytes, size, points.data(), count, kOptions);
  }
  if (count < 0) {  // not UTF-8: the bytes as they are
    points.clear();
    for (unsigned char b : name) points.push_back(b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
    count = static_cast<utf8proc_ssize_t>(points.size());
  }
  const size_t start = out.size();
  for (utf8proc_ssize_t i = 0; i < count; ++i) {
    const auto c = static_cast<char32_t>(points[static_cast<size_t>(i)]);
    if (c == kBetweenNames || is_hyphen(c) || is_white_space(c)) continue;
    if (out.size() > start && out.back() == c) continue;  // a doubled letter
    out.push_back(c);
  }
}

}  // namespace

std::u32string folded_names(std::string_view first_name, std::string_view last_name) {
  std::u32string folded;
  append_folded(first_name, folded);
  folded.push_back(kBetweenNames);
  append_folded(last_name, folded);
  return folded;
}

bool one_letter_apart(std::u32string_view a, std::u32string_view b) {
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > 1) return false;
  size_t front = 0;
  while (front < a.size() && a[front] == b[front]) ++front;
  if (front == a.size()) return a.size() != b.size();  // equal, or one letter added at the end
  size_t back = 0;
  while (back < a.size() - front && a[a.size() - 1 - back] == b[b.size() - 1 - back]) ++back;
  // What is left between the common beginning and end: one letter of b,
  // against nothing or one letter of a.
  return b.size() - front - back == 1 && a.size() - front - back <= 1;
}

}  // namespace velmora
