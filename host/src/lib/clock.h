// The program's one source of "now", so that tests can fix the time.
//
// Everything that stamps, numbers or locks by time reads `wall_now()`. A test
// sets a fixed time with `set_test_clock` and clears it with std::nullopt. The
// fixed time is not guarded: a test sets it while no command runs, and the
// commands, served one at a time by the command queue, only read it.
#pragma once

#include <cstdint>
#include <optional>

namespace velmora {

struct WallTime {
  int64_t unix_seconds = 0;       // seconds since 1970-01-01T00:00:00Z
  uint32_t nanos = 0;             // 0 to 999,999,999
  int32_t utc_offset_seconds = 0; // local time minus UTC, at that instant
};

// A broken-down date and time (proleptic Gregorian calendar).
struct CivilTime {
  int64_t year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// Now, with the local offset in force at this instant.
WallTime wall_now();

// Replaces the system clock until called again with std::nullopt.
void set_test_clock(std::optional<WallTime> fixed);

// Local time minus UTC at `unix_seconds`, in the process's time zone (TZ, or
// the system's zone): the zone's rules of that date, summer time included.
int32_t local_offset_at(int64_t unix_seconds);

// The local (offset applied) and UTC calendar readings of a time.
CivilTime local_civil(const WallTime& t);
CivilTime utc_civil(const WallTime& t);

// Days since 1970-01-01 of a calendar date, and back.
int64_t days_from_civil(int64_t year, int month, int day);
CivilTime civil_from_days(int64_t days);

// True when year-month-day names a real calendar day.
bool is_valid_date(int64_t year, int month, int day);

}  // namespace velmora
