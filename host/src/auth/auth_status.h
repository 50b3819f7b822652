// The protection status that every protection command answers, and the
// numbers of the lockout and the inactivity delay.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "auth/auth_record.h"
#include "lib/clock.h"
#include "lib/json.h"

namespace velmora {

inline constexpr uint32_t MAX_FAILED_ATTEMPTS = 5;
inline constexpr int64_t LOCKOUT_SECONDS = 60;
inline constexpr uint32_t MAX_AUTO_LOCK_MINUTES = 120;
inline constexpr uint32_t DEFAULT_AUTO_LOCK_MINUTES = 10;

struct AuthStatus {
  bool configured = false;
  bool enabled = false;
  std::optional<std::string> method;
  uint32_t failed_attempts = 0;
  std::optional<UtcTimestamp> locked_until;
  int64_t lockout_remaining_seconds = 0;
  uint32_t auto_lock_minutes = DEFAULT_AUTO_LOCK_MINUTES;

  // The status of an existing record at `now`.
  static AuthStatus from_record(const AuthRecord& record, const WallTime& now);
  // The status when there is no protection file.
  static AuthStatus without_file();
};

// True when the record guards the application: switched on, with a method
// and a hash.
bool is_protection_active(const AuthRecord& record);

void to_json(Json& j, const AuthStatus& status);

}  // namespace velmora
