/*
 * Builds the status reported from a record at a given time. Protection counts as enabled only with
 * method and hash present, the remaining lockout seconds come from the lock end, and the delay is
 * capped; to_json writes an absent method or lock end as null.
 */
#include "auth/auth_status.h"

#include <algorithm>

namespace velmora {

bool is_protection_active(const AuthRecord& record) {
  return record.enabled && record.method && record.hash;
}

AuthStatus AuthStatus::from_record(const AuthRecord& record, const WallTime& now) {
  AuthStatus s;
  s.configured = true;
  s.enabled = is_protection_active(record);
  s.method = record.method;
  s.failed_attempts = record.failed_attempts;
  s.locked_until = record.locked_until;
  if (record.locked_until) {
    if (const auto until = parse_rfc3339(*record.locked_until)) {
      // A lock end that is not a date leaves the remaining seconds at 0.
      s.lockout_remaining_seconds = remaining_whole_seconds(now, *until);
    }
  }
  // A stored 500 is reported as 120.
  s.auto_lock_minutes = std::min(record.auto_lock_minutes, MAX_AUTO_LOCK_MINUTES);
  return s;
}

AuthStatus AuthStatus::without_file() { return AuthStatus{}; }

void to_json(Json& j, const AuthStatus& s) {
  j = Json::object();
  j["configured"] = s.configured;
  j["enabled"] = s.enabled;
  j["method"] = optional_json(s.method);
  j["failedAttempts"] = s.failed_attempts;
  j["lockedUntil"] = s.locked_until ? Json(*s.locked_until) : Json(nullptr);
  j["lockoutRemainingSeconds"] = s.lockout_remaining_seconds;
  j["autoLockMinutes"] = s.auto_lock_minutes;
}

}  // namespace velmora
