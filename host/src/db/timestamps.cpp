/*
 * Writes WallTime values as the stored timestamp and date texts. The calendar fields come from
 * local_civil, so the offset is already applied, and now_timestamp and today_date read wall_now,
 * which a test can fix.
 */
#include "db/timestamps.h"

#include <cstdio>
#include <cstdlib>

namespace velmora {
namespace {

void append_two(std::string& out, int value) {
  // Writes the last two decimal digits, so 5 gives 05.
  out.push_back(static_cast<char>('0' + value / 10 % 10));
  out.push_back(static_cast<char>('0' + value % 10));
}

}  // namespace

std::string format_timestamp(const WallTime& t) {
  const CivilTime c = local_civil(t);
  char date[40];
  std::snprintf(date, sizeof date, "%04lld-%02d-%02dT%02d:%02d:%02d",
                static_cast<long long>(c.year), c.month, c.day, c.hour, c.minute, c.second);
  std::string out = date;
  const uint32_t n = t.nanos;
  if (n != 0) {
    char fraction[16];
    // Picks the shortest exact fraction: 120000000 ns gives .120, 5000 ns gives .000005, and
    // 123456789 needs all nine digits.
    if (n % 1000000 == 0) {
      std::snprintf(fraction, sizeof fraction, ".%03u", n / 1000000);
    } else if (n % 1000 == 0) {
      std::snprintf(fraction, sizeof fraction, ".%06u", n / 1000);
    } else {
      std::snprintf(fraction, sizeof fraction, ".%09u", n);
    }
    out += fraction;
  }
  const int32_t offset = t.utc_offset_seconds;
  out.push_back(offset < 0 ? '-' : '+');
  // Seconds within the minute are dropped; an offset of -12600 s is 210 minutes and writes -03:30.
  const int32_t minutes = std::abs(offset) / 60;
  append_two(out, minutes / 60);
  out.push_back(':');
  append_two(out, minutes % 60);
  return out;
}

std::string now_timestamp() { return format_timestamp(wall_now()); }

std::string today_date() {
  const CivilTime c = local_civil(wall_now());
  char date[24];
  std::snprintf(date, sizeof date, "%04lld-%02d-%02d", static_cast<long long>(c.year), c.month,
                c.day);
  return date;
}

}  // namespace velmora
