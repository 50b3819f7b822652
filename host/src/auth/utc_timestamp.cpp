/*
 * Writes and reads the protection file's times and compares them with the clock. Formatting goes
 * through utc_civil to fixed UTC text. Parsing walks the text with one shared position that
 * read_digits and expect move only on success, checks the ranges, turns the local date and time
 * into epoch seconds and subtracts the offset. remaining_whole_seconds and is_before both rest on
 * difference, which borrows one second when the nanosecond part goes negative.
 */
#include "auth/utc_timestamp.h"

#include <cstdio>

namespace velmora {
namespace {

// Reads exactly `count` ASCII digits at `pos`.
bool read_digits(std::string_view text, size_t& pos, size_t count, int& out) {
  // On any failure neither pos nor out changes.
  if (pos + count > text.size()) return false;
  int value = 0;
  for (size_t i = 0; i < count; ++i) {
    const char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  pos += count;
  out = value;
  return true;
}

bool expect(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

// Whole seconds and a signed nanosecond rest of `until - now`, the rest
// brought into [0, 1e9).
void difference(const WallTime& now, const Instant& until, int64_t& seconds, int64_t& nanos) {
  seconds = until.seconds - now.unix_seconds;
  nanos = static_cast<int64_t>(until.nanos) - static_cast<int64_t>(now.nanos);
  // Example: until 1000 s 0 ns and now 999 s 700,000,000 ns give -700,000,000 ns, which becomes
  // 300,000,000 ns with 0 s.
  if (nanos < 0) {
    nanos += 1'000'000'000;
    seconds -= 1;
  }
}

}  // namespace

UtcTimestamp format_utc_timestamp(int64_t unix_seconds) {
  const CivilTime c = utc_civil(WallTime{unix_seconds, 0, 0});
  char text[40];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02dZ",
                static_cast<long long>(c.year), c.month, c.day, c.hour, c.minute, c.second);
  return text;
}

UtcTimestamp now_utc_timestamp() { return format_utc_timestamp(wall_now().unix_seconds); }

std::optional<Instant> parse_rfc3339(std::string_view text) {
  size_t pos = 0;
  int year, month, day, hour, minute, second;
  if (!read_digits(text, pos, 4, year) || !expect(text, pos, '-') ||
      !read_digits(text, pos, 2, month) || !expect(text, pos, '-') ||
      !read_digits(text, pos, 2, day)) {
    return std::nullopt;
  }
  if (pos >= text.size() || (text[pos] != 'T' && text[pos] != 't' && text[pos] != ' ')) {
    return std::nullopt;
  }
  ++pos;
  if (!read_digits(text, pos, 2, hour) || !expect(text, pos, ':') ||
      !read_digits(text, pos, 2, minute) || !expect(text, pos, ':') ||
      !read_digits(text, pos, 2, second)) {
    return std::nullopt;
  }
  // A leap second (60) is allowed by the format; it reads as the next second.
  if (!is_valid_date(year, month, day) || hour > 23 || minute > 59 || second > 60) {
    return std::nullopt;
  }
  uint32_t nanos = 0;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    const size_t first = pos;
    // The first fraction digit is worth 100,000,000 ns. Scale reaches 0 after the ninth digit, so
    // later digits are still consumed but add nothing.
    uint32_t scale = 100'000'000;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
      nanos += static_cast<uint32_t>(text[pos] - '0') * scale;  // digits past 9 are dropped
      scale /= 10;
      ++pos;
    }
    if (pos == first) return std::nullopt;
  }
  // The offset is required: a time with neither Z nor a sign is refused.
  if (pos >= text.size()) return std::nullopt;
  int64_t offset = 0;
  if (text[pos] == 'Z' || text[pos] == 'z') {
    ++pos;
  } else if (text[pos] == '+' || text[pos] == '-') {
    const bool negative = text[pos] == '-';
    ++pos;
    int off_hours, off_minutes;
    if (!read_digits(text, pos, 2, off_hours) || !expect(text, pos, ':') ||
        !read_digits(text, pos, 2, off_minutes) || off_hours > 23 || off_minutes > 59) {
      return std::nullopt;
    }
    // Example: +01:00 gives 3600, so 15:05 local minus 3600 seconds lands on 14:05 UTC.
    offset = (off_hours * 3600 + off_minutes * 60) * (negative ? -1 : 1);
  } else {
    return std::nullopt;
  }
  if (pos != text.size()) return std::nullopt;
  const int64_t local = days_from_civil(year, month, day) * 86400 + hour * 3600 + minute * 60 +
                        second;
  return Instant{local - offset, nanos};
}

int64_t remaining_whole_seconds(const WallTime& now, const Instant& until) {
  int64_t seconds, nanos;
  difference(now, until, seconds, nanos);
  // Seconds is the floor of the gap, so with 0.7 s left this reads 0 while is_before still holds.
  return seconds > 0 ? seconds : 0;
}

bool is_before(const WallTime& now, const Instant& until) {
  int64_t seconds, nanos;
  difference(now, until, seconds, nanos);
  return seconds > 0 || (seconds == 0 && nanos > 0);
}

}  // namespace velmora
