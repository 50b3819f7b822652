// The period of a rest certificate: two calendar dates, both days included,
// from one day up to 3,650 days (ten years counted as 3,650 days).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lib/command_error.h"

namespace velmora {

struct RestPeriod {
  std::string start_date;  // trimmed, as stored
  std::string end_date;
  int64_t days = 0;
};

// Days since 1970-01-01 of a "%Y-%m-%d" text naming a real calendar day
// (four-digit year, one- or two-digit month and day), or absent.
std::optional<int64_t> read_calendar_date(std::string_view text);

// The period between the trimmed start and end texts, or the French message
// of the first check that fails (start missing, end missing, start unreadable,
// end unreadable, end before start, too long).
Result<RestPeriod> read_rest_period(const std::optional<std::string>& start,
                                    const std::optional<std::string>& end);

}  // namespace velmora
