// The access protection's whole state, as kept in auth.json, and its exact
// text form.
//
// The text is one pretty-printed JSON object, one line per key, with the keys
// in field order. Reading is strict: the required keys must all be there with
// their exact types, a key may not appear twice and nothing but white space
// may follow the object; unknown keys are skipped. A record that is enabled
// without a method or a hash is unreadable too. Other values are not judged
// here (an unknown method, a time that is not a date, a long delay): the
// commands deal with them where they are used.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "auth/utc_timestamp.h"
#include "lib/command_error.h"

namespace velmora {

inline constexpr uint32_t kAuthFileVersion = 1;

struct AuthRecord {
  uint32_t version = kAuthFileVersion;
  bool enabled = false;
  std::optional<std::string> method;  // "pin" or "password" while enabled
  std::optional<std::string> hash;    // PHC string of the code
  uint32_t failed_attempts = 0;
  std::optional<UtcTimestamp> locked_until;
  uint32_t auto_lock_minutes = 0;
  UtcTimestamp updated_at;

  // The file's text; fails with the JSON writer's reason (a text field that
  // is not UTF-8).
  std::expected<std::string, std::string> to_json() const;

  bool operator==(const AuthRecord&) const = default;
};

// The record in `text`, or the unreadable-file or unsupported-version message.
Result<AuthRecord> parse_auth_record(std::string_view text);

}  // namespace velmora
