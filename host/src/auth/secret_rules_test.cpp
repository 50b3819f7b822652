/*
 * Checks the PIN and password rules: how a method name is read, how a PIN is stripped of spaces
 * while a password is kept as typed, which secrets each method accepts or refuses and with which
 * message, and that the built-in lists hold what they promise. Messages are compared as exact
 * text.
 */
#include "auth/secret_rules.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

constexpr const char* kPinLength = "Le code PIN doit contenir de 4 à 8 chiffres.";
constexpr const char* kPinSimple =
    "Ce code PIN est trop simple. Choisissez une combinaison moins évidente.";
constexpr const char* kTooShort = "Le mot de passe doit contenir au moins 8 caractères.";
constexpr const char* kTooLong = "Le mot de passe ne doit pas dépasser 128 caractères.";
constexpr const char* kEmpty = "Le mot de passe ne peut pas être vide.";
constexpr const char* kCommon = "Ce mot de passe est trop courant. Choisissez-en un autre.";
constexpr const char* kInvalidMethod = "Méthode de protection invalide.";

TEST(SecretRules, ReadsTheMethod) {
  struct Case {
    const char* text;
    const char* method;  // nullptr: refused
  };
  // Surrounding space, no-break and ideographic spaces included, and letter case are ignored. An
  // inner space or an extra letter is refused.
  const Case cases[] = {
      {"pin", "pin"},          {"password", "password"}, {"  PIN\t", "pin"},
      {"\u00a0PassWord\u3000", "password"}, {"", nullptr}, {"code", nullptr},
      {"p in", nullptr},       {"pins", nullptr},
  };
  for (const Case& c : cases) {
    const auto method = normalize_method(c.text);
    if (c.method) {
      ASSERT_TRUE(method) << c.text;
      EXPECT_EQ(*method, c.method);
    } else {
      ASSERT_FALSE(method) << c.text;
      EXPECT_EQ(method.error().message, kInvalidMethod);
    }
  }
}

TEST(SecretRules, NormalisesPinsButNotPasswords) {
  // A PIN loses every space, inside as well as around it. A password keeps its spaces and its
  // case.
  EXPECT_EQ(normalize_secret("pin", " 12 34\t56\u00a0"), "123456");
  EXPECT_EQ(normalize_secret("password", "  Mot De Passe  "), "  Mot De Passe  ");
}

// Password length is counted in characters: eight é (16 bytes) pass and seven are too short. A
// secret of spaces only, ideographic ones included, is refused as empty rather than as short.
TEST(SecretRules, AppliesTheRulesOfEachMethod) {
  struct Case {
    const char* method;
    std::string secret;  // already normalised
    const char* error;   // nullptr: accepted
  };
  // Too simple means one digit repeated, a run up or down, or the four-digit shapes abab, abba and
  // aabb. 7890 passes because 9 to 0 is no step up, and 1212 fails while 12125 passes.
  const Case cases[] = {
      {"pin", "2580", nullptr},
      {"pin", "73920158", nullptr},
      {"pin", "258", kPinLength},
      {"pin", "258013579", kPinLength},
      {"pin", "12a4", kPinLength},
      {"pin", "\uff12\uff15\uff18\uff10", kPinLength},  // full-width digits
      {"pin", "", kPinLength},
      {"pin", "0000", kPinSimple},
      {"pin", "77777", kPinSimple},
      {"pin", "999999", kPinSimple},
      {"pin", "1111111", kPinSimple},
      {"pin", "33333333", kPinSimple},
      {"pin", "1234", kPinSimple},
      {"pin", "345678", kPinSimple},
      {"pin", "12345678", kPinSimple},
      {"pin", "9876", kPinSimple},
      {"pin", "43210", kPinSimple},
      {"pin", "7890", nullptr},  // ascending only up to the wrap
      {"pin", "1098", nullptr},
      {"pin", "1212", kPinSimple},
      {"pin", "1221", kPinSimple},
      {"pin", "1122", kPinSimple},
      {"pin", "12125", nullptr},  // weak only as four digits
      {"pin", "11223", nullptr},
      {"password", "s3cr3t!", kTooShort},
      {"password", "s3cr3t!x", nullptr},
      {"password", "éééééééé", nullptr},
      {"password", "ééééééé", kTooShort},
      {"password", std::string(128, 'q'), nullptr},
      {"password", std::string(129, 'q'), kTooLong},
      {"password", "        ", kEmpty},
      {"password", "\u3000\u3000\u3000\u3000\u3000\u3000\u3000\u3000", kEmpty},
      {"password", "password", kCommon},
      {"password", "PassWord", kCommon},
      {"password", "  motdepasse  ", kCommon},
      {"password", "bienvenue123", kCommon},
      {"password", "passwords", nullptr},
      {"code", "2580", kInvalidMethod},
  };
  for (const Case& c : cases) {
    const auto result = validate_secret(c.method, c.secret);
    if (c.error == nullptr) {
      // The streamed error is evaluated only when the expectation fails, so it is never read from
      // an accepted result.
      EXPECT_TRUE(result) << c.method << " '" << c.secret << "': " << result.error().message;
    } else {
      ASSERT_FALSE(result) << c.method << " '" << c.secret << "'";
      EXPECT_EQ(result.error().message, c.error) << c.method << " '" << c.secret << "'";
    }
  }
}

TEST(SecretRules, ListsHaveTheirPromisedShape) {
  // Each common password has 7 to 12 characters and is recognised. Each weak PIN has four digits
  // and is refused as too simple, not for its length.
  for (std::string_view entry : COMMON_PASSWORDS) {
    EXPECT_GE(entry.size(), 7u);
    EXPECT_LE(entry.size(), 12u);
    EXPECT_TRUE(is_common_password(entry));
  }
  for (std::string_view pin : WEAK_PINS) {
    ASSERT_EQ(pin.size(), 4u);
    EXPECT_EQ(validate_secret("pin", pin).error().message, kPinSimple);
  }
}

TEST(SecretRules, CommonPasswordsIgnoreCaseAndSurroundingSpace) {
  // Case and surrounding space are ignored, but an inner space or an accented letter makes a
  // different password.
  EXPECT_TRUE(is_common_password("\tAZERTYUIOP\u00a0"));
  EXPECT_TRUE(is_common_password("ILoveYou"));
  EXPECT_FALSE(is_common_password("pass word"));
  EXPECT_FALSE(is_common_password("pässword"));
}

}  // namespace
}  // namespace velmora
