/*
 * Checks the timestamp and date texts against a FixedClock, which fixes wall_now for the test's
 * scope. The same local civil time can then be read under different offsets and fraction lengths.
 */
#include "db/timestamps.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "testing/test_support.h"

namespace velmora {
namespace {

TEST(Timestamp, WritesTheShortestWholeFractionAndTheOffset) {
  // 2025-03-03 09:05:07 local time.
  struct Case {
    int offset_minutes;
    uint32_t nanos;
    const char* expected;
  } cases[] = {
      {0, 0, "2025-03-03T09:05:07+00:00"},
      {0, 120000000, "2025-03-03T09:05:07.120+00:00"},
      {0, 5000, "2025-03-03T09:05:07.000005+00:00"},
      {0, 123456789, "2025-03-03T09:05:07.123456789+00:00"},
      {0, 999999900, "2025-03-03T09:05:07.999999900+00:00"},
      {0, 1000000, "2025-03-03T09:05:07.001+00:00"},
      {-210, 0, "2025-03-03T09:05:07-03:30"},
      {-210, 250000, "2025-03-03T09:05:07.000250-03:30"},
      {60, 500000000, "2025-03-03T09:05:07.500+01:00"},
      {345, 0, "2025-03-03T09:05:07+05:45"},
  };
  for (const Case& c : cases) {
    // The clock is rebuilt for each case; the given civil time is local, so only the offset and
    // the fraction change in the text.
    testing::FixedClock clock(2025, 3, 3, 9, 5, 7, c.offset_minutes, c.nanos);
    EXPECT_EQ(now_timestamp(), c.expected);
  }
}

TEST(TodayDate, IsTheLocalDate) {
  struct Case {
    int hour;
    int offset_minutes;
    const char* expected;
  } cases[] = {
      {0, 60, "2025-01-01"},     // just after local midnight, still 2024 in UTC
      {23, -210, "2025-01-01"},  // already the next day in UTC
      {12, 0, "2025-01-01"},
  };
  for (const Case& c : cases) {
    // Each case is 2025-01-01 in local time whatever its UTC date, so the date must come from the
    // local reading.
    testing::FixedClock clock(2025, 1, 1, c.hour, 0, 1, c.offset_minutes);
    EXPECT_EQ(today_date(), c.expected);
  }
}

}  // namespace
}  // namespace velmora
