/*
 * Decides whether a typed access code is acceptable and brings method names and PINs to one form.
 * normalize_method and normalize_secret clean the input, and validate_secret sends it to the PIN
 * or password rules, each returning the first broken rule's message. is_common_password compares
 * an ASCII-lowered form with the list.
 */
#include "auth/secret_rules.h"

#include <algorithm>

#include "auth/code_text.h"

namespace velmora {
namespace {

constexpr const char* kInvalidMethod = "Méthode de protection invalide.";

// Steps of 0, 1 and -1 between neighbouring digits catch 1111, 1234 and 4321, while other steps
// such as 8901 or 1357 pass. Digits are compared as chars because '0' to '9' are consecutive.
bool is_simple_pin(std::string_view digits) {
  const auto all_steps = [&](int step) {
    for (size_t i = 1; i < digits.size(); ++i) {
      if (digits[i] - digits[i - 1] != step) return false;
    }
    return true;
  };
  if (all_steps(0) || all_steps(1) || all_steps(-1)) return true;
  return digits.size() == 4 &&
         std::find(WEAK_PINS.begin(), WEAK_PINS.end(), digits) != WEAK_PINS.end();
}

Result<void> validate_pin(std::string_view pin) {
  const bool digits_only =
      std::all_of(pin.begin(), pin.end(), [](char c) { return c >= '0' && c <= '9'; });
  // Digits are checked before length, so an empty PIN passes all_of and then fails on size.
  if (!digits_only || pin.size() < 4 || pin.size() > 8) {
    return fail("Le code PIN doit contenir de 4 à 8 chiffres.");
  }
  if (is_simple_pin(pin)) {
    return fail("Ce code PIN est trop simple. Choisissez une combinaison moins évidente.");
  }
  return {};
}

Result<void> validate_password(std::string_view password) {
  const size_t length = count_code_points(password);
  if (length < 8) return fail("Le mot de passe doit contenir au moins 8 caractères.");
  if (length > 128) return fail("Le mot de passe ne doit pas dépasser 128 caractères.");
  // Eight spaces pass both length checks and are refused only here.
  if (trim_white_space(password).empty()) return fail("Le mot de passe ne peut pas être vide.");
  if (is_common_password(password)) {
    return fail("Ce mot de passe est trop courant. Choisissez-en un autre.");
  }
  return {};
}

}  // namespace

Result<std::string> normalize_method(std::string_view text) {
  std::string method(trim_white_space(text));
  for (char& c : method) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (method == kMethodPin || method == kMethodPassword) return method;
  return fail(kInvalidMethod);
}

std::string normalize_secret(std::string_view method, std::string_view secret) {
  // "12 34" becomes "1234" before validation and hashing.
  if (method == kMethodPin) return remove_white_space(secret);
  return std::string(secret);
}

Result<void> validate_secret(std::string_view method, std::string_view secret) {
  if (method == kMethodPassword) return validate_password(secret);
  if (method == kMethodPin) return validate_pin(secret);
  return fail(kInvalidMethod);
}

bool is_common_password(std::string_view text) {
  // The entries are ASCII, so only characters whose Unicode lower case is
  // ASCII can take part in a match: A-Z and the Kelvin sign (to "k"). Every
  // other character lower-cases to something non-ASCII and rules a match out.
  std::string lowered;
  const std::string_view trimmed = trim_white_space(text);
  // "  PassWord " trims and lowers to "password" and matches; any non-ASCII character other than
  // the Kelvin sign ends the search at once with false.
  for (size_t pos = 0; pos < trimmed.size();) {
    const char32_t c = next_code_point(trimmed, pos);
    if (c >= 'A' && c <= 'Z') {
      lowered.push_back(static_cast<char>(c - 'A' + 'a'));
    } else if (c == 0x212A) {
      lowered.push_back('k');
    } else if (c < 0x80) {
      lowered.push_back(static_cast<char>(c));
    } else {
      return false;
    }
  }
  return std::find(COMMON_PASSWORDS.begin(), COMMON_PASSWORDS.end(), lowered) !=
         COMMON_PASSWORDS.end();
}

}  // namespace velmora
