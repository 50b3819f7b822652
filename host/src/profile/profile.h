// The doctor's profile: identity, letterhead and print preferences, kept as
// one JSON text in the settings table.
//
// Every reading is strict (wrong types, repeated keys, trailing text refuse the
// whole text) and fills absent keys with their defaults; the host checks none of
// the values themselves.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "lib/field_table.h"
#include "lib/json.h"

namespace velmora {

inline constexpr const char* DEFAULT_FOOTER =
    "Ordonnance valable pour la durée indiquée. Ne pas dépasser les doses prescrites.";

struct Profile {
  std::string doctor_name;
  std::string specialty;
  std::string clinic;
  std::string address;
  std::string phone;
  std::string email;
  std::string license;
  std::optional<std::string> logo;  // a data URL
  std::string footer = DEFAULT_FOOTER;
  std::string paper_size = "A4";
  std::string accent_color = "#0f766e";
  bool show_prices = false;  // stored and returned only
  std::string default_instructions;

  bool operator==(const Profile&) const = default;
};

inline const Profile DEFAULT_PROFILE{};

// The keys in their fixed order, which an array argument follows too. The
// profile has no columns of its own (it is one JSON text in `settings`): each
// column is its key in snake_case, and nothing reads it.
inline constexpr Fields<Profile, 13> kProfileFields{{
    {"doctorName", "doctor_name", &Profile::doctor_name},
    {"specialty", "specialty", &Profile::specialty},
    {"clinic", "clinic", &Profile::clinic},
    {"address", "address", &Profile::address},
    {"phone", "phone", &Profile::phone},
    {"email", "email", &Profile::email},
    {"license", "license", &Profile::license},
    {"logo", "logo", &Profile::logo},
    {"footer", "footer", &Profile::footer},
    {"paperSize", "paper_size", &Profile::paper_size},
    {"accentColor", "accent_color", &Profile::accent_color},
    {"showPrices", "show_prices", &Profile::show_prices},
    {"defaultInstructions", "default_instructions", &Profile::default_instructions},
}};

// Every key, in its fixed order; `logo` as a string or null.
void to_json(Json& j, const Profile& p);

// An object with any subset of the keys (others ignored), or an array of as
// many values at most, in key order; what is absent takes its default. Only `logo` may
// be null. The refusal reason begins with "struct Profile: ".
std::expected<Profile, std::string> read_profile(const Json& value);

// The stored text: an object only, read by the same rules, where a key given
// twice at any depth, a byte-order mark, or anything but white space after the
// value also refuses it.
std::expected<Profile, std::string> read_profile_text(std::string_view text);

}  // namespace velmora
