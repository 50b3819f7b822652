/*
 * Reads the part header and joins the parts into one body. take sends a request to add (a part
 * before the last) or to finish (the last part). A request without a place drops whatever was
 * kept. command_, next_ and bytes_ hold the command the sending began with, the place expected
 * next, and the bytes so far. refuse and drop clear all three, so a failed sending can never be
 * resumed.
 */
#include "shell/body_parts.h"

#include <charconv>

namespace velmora {
namespace {

const std::string kOutOfPlace = "request refused: a part of the file came out of its place";
const std::string kOtherCommand = "request refused: a part of the file came for another command";
const std::string kTooLarge = kFileTooLargeText;

std::optional<unsigned> parse_number(std::string_view text) {
  // At most nine digits, so the value fits even a 32-bit unsigned. from_chars also refuses a sign
  // or a leading space.
  if (text.empty() || text.size() > 9) return std::nullopt;
  unsigned number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // Trailing characters such as '.0' leave end short of the text's end, and the text is refused.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return number;
}

}  // namespace

std::optional<PartPlace> parse_part_place(std::string_view header) {
  const size_t slash = header.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const auto number = parse_number(header.substr(0, slash));
  const auto count = parse_number(header.substr(slash + 1));
  // A count below 2 is refused, because a single part goes without the header. '2/2' fails too,
  // since the number must be below the count.
  if (!number || !count || *count < 2 || *number >= *count) return std::nullopt;
  return PartPlace{*number, *count};
}

std::expected<std::optional<std::string>, std::string> BodyParts::take(
    std::string_view command, std::optional<PartPlace> place, bool last, std::string body) {
  if (!place) {
    drop();
    return body;
  }
  if (last) return finish(command, *place, std::move(body));
  if (auto kept = add(command, *place, std::move(body)); !kept) return std::unexpected(kept.error());
  return std::nullopt;
}

std::expected<void, std::string> BodyParts::add(std::string_view command, PartPlace place,
                                                std::string bytes) {
  // Part 0 always starts a new sending and discards any broken-off one, even one for another
  // command.
  if (place.number == 0) {
    drop();
    command_ = command;
    next_ = place;
  } else if (place != next_ || place.number + 1 >= place.count) {
    return refuse(kOutOfPlace);
  } else if (command != command_) {
    return refuse(kOtherCommand);
  }
  // The comparison uses subtraction so that no sum can overflow. bytes_ never passes the limit, so
  // the subtraction cannot wrap below zero.
  if (bytes.size() > kMaxPartedBodyBytes - bytes_.size()) return refuse(kTooLarge);
  bytes_ += bytes;
  ++next_.number;
  return {};
}

std::expected<std::string, std::string> BodyParts::finish(std::string_view command,
                                                          PartPlace place, std::string last) {
  // A count of 0 in next_ means nothing was begun, so a last part with no first part is refused.
  if (next_.count == 0 || place != next_ || place.number + 1 != place.count) {
    return refuse(kOutOfPlace);
  }
  if (command != command_) return refuse(kOtherCommand);
  if (last.size() > kMaxPartedBodyBytes - bytes_.size()) return refuse(kTooLarge);
  std::string whole = std::move(bytes_);
  whole += last;
  drop();
  return whole;
}

std::unexpected<std::string> BodyParts::refuse(const std::string& why) {
  drop();
  return std::unexpected(why);
}

void BodyParts::drop() {
  command_.clear();
  next_ = PartPlace{};
  // Swapping with an empty string releases the buffer's memory, which clear alone is not required
  // to do.
  std::string().swap(bytes_);
}

}  // namespace velmora
