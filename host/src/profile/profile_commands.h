// The doctor's profile commands: one settings row, keyed 'profile', that only
// `save_profile` ever writes.
#pragma once

#include <string_view>

#include "db/db_state.h"
#include "lib/command_error.h"
#include "profile/profile.h"

namespace velmora {

// The settings row's key. Stored: another key would not find the profile that
// databases already hold.
inline constexpr std::string_view kProfileKey = "profile";

// The stored profile with defaults for absent keys; the default profile when
// there is no row or its text cannot be read. Never writes.
Result<Profile> get_profile(DbState& db);

// Stores the profile (one row, replaced on every save) and answers it.
Result<Profile> save_profile(DbState& db, Profile profile);

}  // namespace velmora
