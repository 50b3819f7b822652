// What counts as an acceptable access code, and how a typed code is brought to
// the form that is hashed and checked.
//
// Callers always go normalize_method (for a method from outside), then
// normalize_secret, then validate_secret, and only then hash or verify: a
// code that breaks a rule is never hashed.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "lib/command_error.h"

namespace velmora {

inline constexpr std::string_view kMethodPin = "pin";
inline constexpr std::string_view kMethodPassword = "password";

// Lower-case, seven to twelve characters: words and key or digit runs that a
// guesser tries first.
inline constexpr std::array<std::string_view, 10> COMMON_PASSWORDS = {
    "bonjour",  "1234567",   "password",   "12345678",   "azertyui",
    "iloveyou", "123456789", "motdepasse", "azertyuiop", "bienvenue123",
};

// Four-digit PINs of two digits that the run and repetition tests miss.
inline constexpr std::array<std::string_view, 6> WEAK_PINS = {
    "1212", "1010", "2020", "6969", "1122", "1221",
};

// "pin" or "password" from a method text (trimmed, ASCII case ignored).
Result<std::string> normalize_method(std::string_view text);

// A PIN without any white space; a password exactly as typed.
std::string normalize_secret(std::string_view method, std::string_view secret);

// Nothing when the normalised code meets the rules of its method, else the
// first broken rule's message.
Result<void> validate_secret(std::string_view method, std::string_view secret);

// True when the trimmed, lower-cased text is one of COMMON_PASSWORDS.
bool is_common_password(std::string_view text);

}  // namespace velmora
