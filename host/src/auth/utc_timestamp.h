// The protection file's times: written as UTC with whole seconds and a Z
// ("2025-01-31T14:05:00Z"), read back as any RFC 3339 date and time.
//
// A stored time is kept as the text found in the file; only the lockout
// arithmetic reads it as an instant, and a text that does not read as one
// simply means "no time".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lib/clock.h"

namespace velmora {

using UtcTimestamp = std::string;

// An instant: seconds since the epoch and the fraction in nanoseconds.
struct Instant {
  int64_t seconds = 0;
  uint32_t nanos = 0;
};

// `unix_seconds` as YYYY-MM-DDTHH:MM:SSZ.
UtcTimestamp format_utc_timestamp(int64_t unix_seconds);

// The program's current time, the fraction of a second dropped.
UtcTimestamp now_utc_timestamp();

// The instant named by an RFC 3339 date and time (any offset, optional
// fraction), or std::nullopt when the text is not one.
std::optional<Instant> parse_rfc3339(std::string_view text);

// Whole seconds from `now` until `until`, the fraction dropped; 0 when `until`
// is not in the future.
int64_t remaining_whole_seconds(const WallTime& now, const Instant& until);

// True when `now` is strictly before `until`.
bool is_before(const WallTime& now, const Instant& until);

}  // namespace velmora
