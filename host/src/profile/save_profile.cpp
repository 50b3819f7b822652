/*
 * Saves a profile whose logo has passed check_logo. It is stored as compact JSON under kProfileKey
 * in one settings row, the earlier value is replaced on a key conflict, and the profile is
 * answered as given.
 */
#include "db/statement.h"
#include "profile/logo_check.h"
#include "profile/profile_commands.h"

namespace velmora {
namespace {

constexpr const char* kUpsertProfile =
    "INSERT INTO settings (key, value) VALUES (:key, :value) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

}  // namespace

Result<Profile> save_profile(DbState& db, Profile profile) {
  if (auto logo = check_logo(profile.logo); !logo) return std::unexpected(logo.error());
  DbLock lock = lock_db(db);
  Json j = profile;
  auto st = Statement::prepare(lock.conn(), kUpsertProfile);
  if (!st) return std::unexpected(st.error());
  // The key is bound from kProfileKey, so it stays the same as the 'profile' literal that
  // get_profile's query uses.
  st->bind(":key", kProfileKey).bind(":value", to_compact_text(j));
  if (auto done = st->run(); !done) return std::unexpected(done.error());
  return profile;
}

}  // namespace velmora
