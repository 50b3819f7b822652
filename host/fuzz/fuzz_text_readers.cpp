// The readers of dates and times in texts: whatever they accept they write in
// a form that they read again to the same value, and nothing makes them crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "auth/utc_timestamp.h"
#include "certificates/rest_period.h"
#include "db/text_rules.h"
#include "db/timestamps.h"
#include "fuzz_check.h"
#include "lib/clock.h"
#include "patient_import/patient_fields.h"

namespace {

std::string two(int v) { return std::string(1, char('0' + v / 10)) + char('0' + v % 10); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace velmora;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (auto days = read_calendar_date(text)) {
    const CivilTime c = civil_from_days(*days);
    check(is_valid_date(c.year, c.month, c.day));
    const std::string written = two(static_cast<int>(c.year / 100)) +
                                two(static_cast<int>(c.year % 100)) + "-" + two(c.month) + "-" +
                                two(c.day);
    check(read_calendar_date(written) == days);
  }

  std::string out;
  if (legacy_birth_date(text, out)) {
    std::string again;
    check(legacy_birth_date(out, again) && again == out);
  }
  if (legacy_datetime(text, out)) {
    check(out.size() == 25 && out.ends_with("+01:00"));
    std::string again;
    check(legacy_datetime(std::string_view(out).substr(0, 19), again) && again == out);
  }

  const std::string_view trimmed = trim_view(text);
  check(trim_view(trimmed) == trimmed);
  check(trim(text) == trimmed);

  if (auto instant = parse_rfc3339(text)) check(instant->nanos < 1000000000);

  // A stored time, in any offset and with any fraction, reads back as the
  // instant it was written from.
  if (size >= 16) {
    int64_t seconds;
    uint32_t nanos, offset;
    std::memcpy(&seconds, data, 8);
    std::memcpy(&nanos, data + 8, 4);
    std::memcpy(&offset, data + 12, 4);
    WallTime t;
    t.unix_seconds = static_cast<int64_t>(static_cast<uint64_t>(seconds) % 253402214400ull);
    t.nanos = nanos % 1000000000;
    t.utc_offset_seconds = static_cast<int32_t>(offset % (2 * 14 * 60 + 1)) * 60 - 14 * 3600;
    const std::string stamp = format_timestamp(t);
    auto instant = parse_rfc3339(stamp);
    check(instant.has_value() && instant->seconds == t.unix_seconds && instant->nanos == t.nanos);
  }
  return 0;
}
