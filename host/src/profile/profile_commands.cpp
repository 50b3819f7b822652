#include "profile/profile_commands.h"

#include "db/statement.h"
#include "profile/logo_check.h"

namespace velmora {
namespace {

// Stored: the settings row's key, 'profile'. Another key would not find the
// profile that databases already hold.
constexpr const char* kSelectProfile = "SELECT value FROM settings WHERE key = 'profile'";

constexpr const char* kUpsertProfile =
    "INSERT INTO settings (key, value) VALUES ('profile', :value) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

}  // namespace

Result<Profile> get_profile(DbState& db) {
  DbLock lock = lock_db(db);
  auto st = Statement::prepare(lock.conn(), kSelectProfile);
  if (!st) return std::unexpected(st.error());
  auto found = st->step();
  if (!found) return std::unexpected(found.error());
  if (!*found || st->is_null(0)) return DEFAULT_PROFILE;
  // An unreadable text is left in place for the next save to replace; the
  // settings page then starts from the defaults.
  auto stored = read_profile_text(st->text(0));
  return stored ? *stored : DEFAULT_PROFILE;
}

Result<Profile> save_profile(DbState& db, Profile profile) {
  if (auto logo = check_logo(profile.logo); !logo) return std::unexpected(logo.error());
  DbLock lock = lock_db(db);
  Json j = profile;
  auto st = Statement::prepare(lock.conn(), kUpsertProfile);
  if (!st) return std::unexpected(st.error());
  st->bind(":value", to_compact_text(j));
  if (auto done = st->run(); !done) return std::unexpected(done.error());
  return profile;
}

}  // namespace velmora
