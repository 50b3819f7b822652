/*
 * Decides whether a logo is a data URL of an accepted image no larger than kMaxLogoBytes once
 * decoded. check_logo checks the scheme ignoring case and splits header from payload at the first
 * comma. It matches the media type before the first semicolon against kImageTypes and lets the
 * last parameter choose base64. The payload's decoded size is then measured without decoding it,
 * by base64_size or percent_decoded_size.
 */
#include "profile/logo_check.h"

#include <array>

#include "lib/ascii_text.h"

namespace velmora {
namespace {

// Types must match whole, ignoring case, so "image/pngx" is refused.
constexpr std::array<std::string_view, 4> kImageTypes = {"image/png", "image/jpeg", "image/webp",
                                                         "image/svg+xml"};

bool is_base64_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

// The decoded size of base64 text, or nothing when it is not base64.
std::optional<size_t> base64_size(std::string_view text) {
  size_t padding = 0;
  // At most two '=' are stripped; a third stays and then fails the alphabet check.
  while (!text.empty() && text.back() == '=' && padding < 2) {
    text.remove_suffix(1);
    ++padding;
  }
  for (char c : text) {
    if (!is_base64_char(c)) return std::nullopt;
  }
  if ((text.size() + padding) % 4 != 0 && padding != 0) return std::nullopt;
  // A remainder of one character can't carry a whole byte.
  if (text.size() % 4 == 1) return std::nullopt;
  // The size is the floor of three bytes per four characters: "iVBORw0KGgo=" leaves 11 characters,
  // and 11 * 3 / 4 gives 8.
  return text.size() * 3 / 4;
}

// The decoded size of percent-encoded text: each escape stands for one byte.
size_t percent_decoded_size(std::string_view text) {
  size_t size = 0;
  // A '%' with two characters after it counts as one byte, its digits unchecked: "%3Csvg%3E" gives
  // 5.
  for (size_t i = 0; i < text.size(); ++size) i += text[i] == '%' && i + 2 < text.size() ? 3 : 1;
  return size;
}

}  // namespace

Result<void> check_logo(const std::optional<std::string>& logo) {
  if (!logo) return {};
  std::string_view url = *logo;
  constexpr std::string_view kScheme = "data:";
  if (!starts_with_ignoring_ascii_case(url, kScheme)) return fail(kLogoNotAnImage);
  url.remove_prefix(kScheme.size());
  const size_t comma = url.find(',');
  if (comma == std::string_view::npos) return fail(kLogoNotAnImage);
  std::string_view header = url.substr(0, comma);
  const std::string_view payload = url.substr(comma + 1);

  const size_t semicolon = header.find(';');
  const std::string_view type = header.substr(0, semicolon);
  bool known = false;
  for (std::string_view image : kImageTypes) known = known || equals_ignoring_ascii_case(type, image);
  if (!known) return fail(kLogoNotAnImage);

  bool base64 = false;
  if (semicolon != std::string_view::npos) {
    std::string_view parameters = header.substr(semicolon + 1);
    // Only the last parameter counts, so "image/png;charset=x;base64" is read as base64.
    const size_t last = parameters.rfind(';');
    const std::string_view final_parameter =
        last == std::string_view::npos ? parameters : parameters.substr(last + 1);
    base64 = equals_ignoring_ascii_case(final_parameter, "base64");
  }
  size_t size = 0;
  if (base64) {
    const auto decoded = base64_size(payload);
    if (!decoded) return fail(kLogoNotAnImage);
    size = *decoded;
  } else {
    size = percent_decoded_size(payload);
  }
  if (size > kMaxLogoBytes) return fail(kLogoTooLarge);
  return {};
}

}  // namespace velmora
