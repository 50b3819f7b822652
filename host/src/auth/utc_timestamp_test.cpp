/*
 * Tests formatting under a fixed clock, parsing of RFC 3339 text with offsets, fractions, leap
 * days and malformed inputs, and the remaining-time arithmetic around one fixed instant.
 */
#include "auth/utc_timestamp.h"

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace velmora {
namespace {

constexpr int64_t k2025_01_31_14_05 = 1738332300;  // 2025-01-31T14:05:00Z

TEST(UtcTimestamp, WritesUtcWithWholeSecondsAndZ) {
  EXPECT_EQ(format_utc_timestamp(k2025_01_31_14_05), "2025-01-31T14:05:00Z");
  EXPECT_EQ(format_utc_timestamp(0), "1970-01-01T00:00:00Z");
  // Local offset and fraction of the clock play no part.
  testing::FixedClock clock(2025, 1, 31, 15, 5, 0, /*offset_minutes=*/60, /*nanos=*/999'000'000);
  EXPECT_EQ(now_utc_timestamp(), "2025-01-31T14:05:00Z");
}

TEST(UtcTimestamp, ReadsAnyRfc3339DateTime) {
  struct Case {
    const char* text;
    bool readable;
    int64_t seconds;
    uint32_t nanos;
  };
  // The refused cases are a missing offset, missing seconds, hour 24, a bare dot, an offset
  // without a colon and a trailing space. 29 February reads only in a leap year.
  const Case cases[] = {
      {"2025-01-31T14:05:00Z", true, k2025_01_31_14_05, 0},
      {"2025-01-31t14:05:00z", true, k2025_01_31_14_05, 0},
      {"2025-01-31T15:05:00+01:00", true, k2025_01_31_14_05, 0},
      {"2025-01-31T13:35:00-00:30", true, k2025_01_31_14_05, 0},
      {"2025-01-31T14:05:00.25Z", true, k2025_01_31_14_05, 250'000'000},
      {"2025-01-31T14:05:00.1234567891Z", true, k2025_01_31_14_05, 123'456'789},
      {"2024-02-29T00:00:00Z", true, 1709164800, 0},
      {"2025-02-29T00:00:00Z", false, 0, 0},
      {"2025-01-31T14:05:00", false, 0, 0},
      {"2025-01-31T14:05Z", false, 0, 0},
      {"2025-01-31T24:00:00Z", false, 0, 0},
      {"2025-01-31T14:05:00.Z", false, 0, 0},
      {"2025-01-31T14:05:00+0100", false, 0, 0},
      {"2025-01-31T14:05:00Z ", false, 0, 0},
      {"demain", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    const auto instant = parse_rfc3339(c.text);
    ASSERT_EQ(instant.has_value(), c.readable) << c.text;
    if (!instant) continue;
    EXPECT_EQ(instant->seconds, c.seconds) << c.text;
    EXPECT_EQ(instant->nanos, c.nanos) << c.text;
  }
}

TEST(UtcTimestamp, RemainingSecondsDropTheFraction) {
  const Instant until{1000, 0};
  struct Case {
    int64_t now_seconds;
    uint32_t now_nanos;
    int64_t remaining;
    bool before;
  };
  // At 999.7 s the gap is 0.3 s: no whole second remains, yet now is still before until. At
  // exactly 1000 it no longer is.
  const Case cases[] = {
      {940, 0, 60, true},          {940, 1, 59, true}, {998, 600'000'000, 1, true},
      {999, 700'000'000, 0, true}, {1000, 0, 0, false}, {1005, 0, 0, false},
  };
  for (const Case& c : cases) {
    const WallTime now{c.now_seconds, c.now_nanos, 0};
    EXPECT_EQ(remaining_whole_seconds(now, until), c.remaining) << c.now_seconds;
    EXPECT_EQ(is_before(now, until), c.before) << c.now_seconds;
  }
}

}  // namespace
}  // namespace velmora
