#include "shell/drop_policy.h"

#include <algorithm>

namespace velmora {
namespace {

// The types a drag of text offers. Files and links are offered with a list
// of addresses (text/uri-list and the desktops' own types), often beside a
// text form of their addresses, so any other type marks a drag to refuse.
bool is_text_target(std::string_view target) {
  static constexpr std::string_view kText[] = {
      "text/plain", "text/plain;charset=utf-8", "text/html", "UTF8_STRING", "STRING", "TEXT",
      "COMPOUND_TEXT",
  };
  return std::ranges::find(kText, target) != std::end(kText);
}

}  // namespace

bool accepts_drop(std::span<const std::string_view> targets, bool from_this_view) {
  if (from_this_view) return true;
  return !targets.empty() && std::ranges::all_of(targets, is_text_target);
}

}  // namespace velmora
