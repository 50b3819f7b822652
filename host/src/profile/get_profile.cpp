#include "db/statement.h"
#include "profile/profile_commands.h"

namespace velmora {
namespace {

constexpr const char* kSelectProfile = "SELECT value FROM settings WHERE key = ?1";

}  // namespace

Result<Profile> get_profile(DbState& db) {
  DbLock lock = lock_db(db);
  auto st = Statement::prepare(lock.conn(), kSelectProfile);
  if (!st) return std::unexpected(st.error());
  st->bind(1, kProfileKey);
  auto found = st->step();
  if (!found) return std::unexpected(found.error());
  if (!*found || st->is_null(0)) return DEFAULT_PROFILE;
  // An unreadable text is left in place for the next save to replace; the
  // settings page then starts from the defaults.
  auto stored = read_profile_text(st->text(0));
  return stored ? *stored : DEFAULT_PROFILE;
}

}  // namespace velmora
