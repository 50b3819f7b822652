/*
 * Provides the program's clock and calendar arithmetic. wall_now returns the time stored by
 * set_test_clock when there is one, else the real time with its local offset. Local and UTC
 * readings split unix seconds into days and time of day, and civil_from_days turns the days into a
 * date. days_from_civil and civil_from_days are inverses counting days from 1970-01-01, and
 * is_valid_date checks a date with Gregorian leap years.
 */
#include "lib/clock.h"

#include <chrono>
#include <ctime>

namespace velmora {
namespace {

std::optional<WallTime>& fixed_clock() {
  // A function-local static, so wall_now and set_test_clock share one value that exists from its
  // first use.
  static std::optional<WallTime> fixed;
  return fixed;
}

CivilTime civil_from_seconds(int64_t seconds) {
  int64_t days = seconds / 86400;
  int64_t rest = seconds % 86400;
  // Division truncates toward zero, so negative seconds are floored here: -1 gives day -1 and rest
  // 86399, which is 23:59:59 on 1969-12-31.
  if (rest < 0) {
    rest += 86400;
    days -= 1;
  }
  CivilTime c = civil_from_days(days);
  c.hour = static_cast<int>(rest / 3600);
  c.minute = static_cast<int>(rest % 3600 / 60);
  c.second = static_cast<int>(rest % 60);
  return c;
}

}  // namespace

WallTime wall_now() {
  if (fixed_clock()) return *fixed_clock();
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return WallTime{static_cast<int64_t>(ts.tv_sec), static_cast<uint32_t>(ts.tv_nsec),
                  local_offset_at(ts.tv_sec)};
}

int32_t local_offset_at(int64_t unix_seconds) {
  tm local{};
  const time_t secs = static_cast<time_t>(unix_seconds);
  // When localtime_r fails, the offset is 0 and the time reads as UTC.
  if (!localtime_r(&secs, &local)) return 0;
  return static_cast<int32_t>(local.tm_gmtoff);
}

void set_test_clock(std::optional<WallTime> fixed) { fixed_clock() = fixed; }

CivilTime local_civil(const WallTime& t) {
  // Adding the offset before splitting gives the local reading: 02:30 UTC at offset -12600 reads
  // 23:00 on the previous day.
  return civil_from_seconds(t.unix_seconds + t.utc_offset_seconds);
}

CivilTime utc_civil(const WallTime& t) { return civil_from_seconds(t.unix_seconds); }

// Howard Hinnant's days-from-civil algorithm.
int64_t days_from_civil(int64_t y, int m, int d) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day ends the year.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilTime civil_from_days(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  CivilTime c;
  c.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  c.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Moves January and February back into their calendar year, undoing the March-first count.
  c.year = yoe + era * 400 + (c.month <= 2);
  return c;
}

bool is_valid_date(int64_t year, int month, int day) {
  if (month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 1900 is not a leap year, while 2000 and 2024 are.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int last = month == 2 && leap ? 29 : kDays[month - 1];
  return day <= last;
}

}  // namespace velmora
