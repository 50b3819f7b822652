/*
 * Reads the X server time that a launcher appends to its start-up notification id, from the digits
 * after the id's last "_TIME" mark.
 */
#include "shell/startup_id.h"

#include <charconv>

namespace velmora {

std::optional<uint32_t> startup_id_time(std::string_view startup_id) {
  constexpr std::string_view kMark = "_TIME";
  const size_t at = startup_id.rfind(kMark);
  if (at == std::string_view::npos) return std::nullopt;
  const std::string_view digits = startup_id.substr(at + kMark.size());
  if (digits.empty() || digits.front() < '0' || digits.front() > '9') return std::nullopt;
  uint32_t time = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), time);
  // For "x_TIME12ab" from_chars stops at 'a', so end falls short; an out-of-range value or 0 also
  // gives nothing.
  if (error != std::errc() || end != digits.data() + digits.size() || time == 0) return std::nullopt;
  return time;
}

}  // namespace velmora
