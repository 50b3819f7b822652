/*
 * Parses calendar dates and turns a start and an end text into a rest period counted in days, both
 * ends included. read_rest_period trims each text, refuses it when empty, and reads it with
 * read_calendar_date. It then checks the order and the length, returning the French message of the
 * first failure.
 */
#include "certificates/rest_period.h"

#include "db/text_rules.h"
#include "lib/clock.h"

namespace velmora {
namespace {

// Ten years, leap days left out on purpose: the limit is a round figure.
constexpr int64_t kLongestDifference = 3650;

// Reads 1..max_digits ASCII digits at `pos`, advancing it.
std::optional<int> read_digits(std::string_view text, size_t& pos, size_t min_digits,
                               size_t max_digits) {
  int value = 0;
  size_t count = 0;
  // Stops at the first non-digit or after max_digits, so "2025-03-100" leaves a digit behind that
  // fails the end-of-text check.
  while (pos < text.size() && count < max_digits && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++count;
  }
  // For example, "25-03-10" yields only two year digits, fewer than the four required.
  if (count < min_digits) return std::nullopt;
  return value;
}

}  // namespace

std::optional<int64_t> read_calendar_date(std::string_view text) {
  size_t pos = 0;
  auto year = read_digits(text, pos, 4, 4);
  if (!year || pos >= text.size() || text[pos++] != '-') return std::nullopt;
  auto month = read_digits(text, pos, 1, 2);
  if (!month || pos >= text.size() || text[pos++] != '-') return std::nullopt;
  auto day = read_digits(text, pos, 1, 2);
  if (!day || pos != text.size()) return std::nullopt;
  if (!is_valid_date(*year, *month, *day)) return std::nullopt;
  return days_from_civil(*year, *month, *day);
}

Result<RestPeriod> read_rest_period(const std::optional<std::string>& start,
                                    const std::optional<std::string>& end) {
  RestPeriod period;
  period.start_date = start ? trim(*start) : std::string();
  if (period.start_date.empty()) return fail("Renseignez la date de début du repos.");
  period.end_date = end ? trim(*end) : std::string();
  if (period.end_date.empty()) return fail("Renseignez la date de fin du repos.");
  const auto first = read_calendar_date(period.start_date);
  if (!first) return fail("La date de début du repos est invalide.");
  const auto last = read_calendar_date(period.end_date);
  if (!last) return fail("La date de fin du repos est invalide.");
  if (*last < *first) {
    return fail("La date de fin du repos doit être postérieure à la date de début.");
  }
  // From 2025-03-10 to 2035-03-07 the difference is 3,649, accepted as 3,650 days; one day later
  // the difference reaches 3,650 and is refused.
  const int64_t difference = *last - *first;
  if (difference >= kLongestDifference) {
    return fail("La durée du repos ne peut pas dépasser 10 ans.");
  }
  period.days = difference + 1;
  return period;
}

}  // namespace velmora
