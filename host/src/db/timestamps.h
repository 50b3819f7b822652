// The stored time and date texts: a record's creation and change times and a
// document's date. They read `wall_now()` only, so a test that fixes the clock
// fixes what they give.
#pragma once

#include <string>

#include "lib/clock.h"

namespace velmora {

// A time as "YYYY-MM-DDTHH:MM:SS[.fff|.ffffff|.fffffffff]+HH:MM" in its local
// offset; the fraction has the fewest of 3, 6 or 9 digits that loses none.
std::string format_timestamp(const WallTime& t);

// The current local time, as `format_timestamp` writes it.
std::string now_timestamp();

// The current local date as "YYYY-MM-DD".
std::string today_date();

}  // namespace velmora
