#include "shell/body_parts.h"

#include <charconv>

namespace velmora {
namespace {

const std::string kOutOfPlace = "request refused: a part of the file came out of its place";

std::optional<unsigned> parse_number(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  unsigned number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

}  // namespace

std::optional<PartPlace> parse_part_place(std::string_view header) {
  const size_t slash = header.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const auto number = parse_number(header.substr(0, slash));
  const auto count = parse_number(header.substr(slash + 1));
  if (!number || !count || *count < 2 || *number >= *count) return std::nullopt;
  return PartPlace{*number, *count};
}

std::expected<void, std::string> BodyParts::add(PartPlace place, std::string bytes) {
  if (place.number == 0) {
    drop();
    next_ = place;
  } else if (place != next_ || place.number + 1 >= place.count) {
    drop();
    return std::unexpected(kOutOfPlace);
  }
  bytes_ += bytes;
  ++next_.number;
  return {};
}

std::expected<std::string, std::string> BodyParts::finish(PartPlace place, std::string last) {
  if (next_.count == 0 || place != next_ || place.number + 1 != place.count) {
    drop();
    return std::unexpected(kOutOfPlace);
  }
  std::string whole = std::move(bytes_);
  whole += last;
  drop();
  return whole;
}

void BodyParts::drop() {
  next_ = PartPlace{};
  std::string().swap(bytes_);
}

}  // namespace velmora
