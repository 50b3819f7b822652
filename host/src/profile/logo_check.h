// What the host accepts as the doctor's logo: an image carried in the profile
// itself, never an address that the sheets would fetch when they are drawn.
//
// A logo is a data URL of a PNG, JPEG, WebP or SVG image (the media type read
// without regard to case), base64 or not, whose image is at most 1,500,000
// bytes once decoded: the page's own limit on the chosen file. Anything else
// is refused with the page's own French message.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "lib/command_error.h"

namespace velmora {

inline constexpr size_t kMaxLogoBytes = 1'500'000;
inline constexpr const char* kLogoNotAnImage = "Sélectionnez un fichier image (PNG, JPG ou SVG).";
inline constexpr const char* kLogoTooLarge = "Le logo doit faire moins de 1,5 Mo.";

// Success for no logo and for an acceptable one.
Result<void> check_logo(const std::optional<std::string>& logo);

}  // namespace velmora
