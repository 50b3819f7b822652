/*
 * Checks read_rest_period's day counts, the order of its refusals and the trimming of what it
 * stores. It also checks which texts read_calendar_date accepts as real calendar days.
 */
#include "certificates/rest_period.h"

#include <gtest/gtest.h>

#include "db/text_rules.h"

namespace velmora {
namespace {

TEST(RestPeriodTest, CountsBothDaysAndChecksInOrder) {
  struct Case {
    std::optional<std::string> start;
    std::optional<std::string> end;
    int64_t days;          // when accepted
    const char* message;   // when refused
  };
  // Order matters: "2025-02-30" with a blank end is refused for the missing end, because both
  // presence checks run before either date is read.
  const Case cases[] = {
      {"2025-03-10", "2025-03-10", 1, nullptr},
      {"2025-03-10", "2025-03-12", 3, nullptr},
      {" 2025-03-10\t", "\u00a02025-03-12 ", 3, nullptr},
      {"2024-02-28", "2024-03-01", 3, nullptr},  // leap day counted
      {"2025-03-10", "2035-03-07", 3650, nullptr},  // 3,649 days apart
      {"2025-03-10", "2035-03-08", 0, "La durée du repos ne peut pas dépasser 10 ans."},
      {std::nullopt, "2025-03-12", 0, "Renseignez la date de début du repos."},
      {"   ", std::nullopt, 0, "Renseignez la date de début du repos."},
      {"2025-03-10", std::nullopt, 0, "Renseignez la date de fin du repos."},
      {"2025-02-30", "  ", 0, "Renseignez la date de fin du repos."},
      {"2025-02-30", "2025-03-12", 0, "La date de début du repos est invalide."},
      {"10/03/2025", "2025-03-12", 0, "La date de début du repos est invalide."},
      {"2025-03-10", "2025-13-01", 0, "La date de fin du repos est invalide."},
      {"2025-03-10", "2025-03-12x", 0, "La date de fin du repos est invalide."},
      {"2025-03-12", "2025-03-10", 0,
       "La date de fin du repos doit être postérieure à la date de début."},
  };
  for (const Case& c : cases) {
    const std::string label = c.start.value_or("(none)") + " / " + c.end.value_or("(none)");
    auto period = read_rest_period(c.start, c.end);
    if (c.message) {
      ASSERT_FALSE(period) << label;
      EXPECT_EQ(period.error().message, c.message) << label;
    } else {
      ASSERT_TRUE(period) << label << ": " << period.error().message;
      EXPECT_EQ(period->days, c.days) << label;
      // Accepted dates are kept trimmed, including the leading no-break space on an end date.
      EXPECT_EQ(period->start_date, trim(*c.start)) << label;
      EXPECT_EQ(period->end_date, trim(*c.end)) << label;
    }
  }
}

TEST(RestPeriodTest, ReadsOnlyRealCalendarDays) {
  // Day numbers count from 1970-01-01, so the next day is 1.
  EXPECT_EQ(read_calendar_date("1970-01-02"), 1);
  // A one-digit month and day name the same day as their two-digit forms.
  EXPECT_EQ(read_calendar_date("2025-3-5"), read_calendar_date("2025-03-05"));
  EXPECT_TRUE(read_calendar_date("2024-02-29"));
  // Each fails a different rule: no such day, a month of 0, a two-digit year, no day, a third day
  // digit, no text, the wrong separator, and a sign before the year.
  for (const char* bad : {"2025-02-29", "2025-04-31", "2025-00-10", "25-03-10", "2025-03-",
                          "2025-03-100", "", "2025/03/10", "+2025-03-10"}) {
    EXPECT_FALSE(read_calendar_date(bad)) << bad;
  }
}

}  // namespace
}  // namespace velmora
