// The doctor's profile commands: one settings row, keyed 'profile', that only
// `save_profile` ever writes.
#pragma once

#include "db/db_state.h"
#include "lib/command_error.h"
#include "profile/profile.h"

namespace velmora {

// The stored profile with defaults for absent keys; the default profile when
// there is no row or its text cannot be read. Never writes.
Result<Profile> get_profile(DbState& db);

// Stores the profile (one row, replaced on every save) and answers it.
Result<Profile> save_profile(DbState& db, Profile profile);

}  // namespace velmora
