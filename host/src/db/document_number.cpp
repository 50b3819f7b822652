#include "db/document_number.h"

#include <cstdio>
#include <limits>

#include "db/statement.h"
#include "lib/clock.h"

namespace velmora {
namespace {

// The year and the counter are both written with at least this many digits.
std::string at_least_four_digits(int64_t value) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%04lld", static_cast<long long>(value));
  return digits;
}

// The greatest counter ever given with a prefix, kept apart from the
// documents, so that a deleted document's number is never given again.
constexpr char kSelectGivenCounter[] = "SELECT counter FROM document_counters WHERE prefix = ?1";
constexpr char kKeepGivenCounter[] =
    "INSERT INTO document_counters (prefix, counter) VALUES (?1, ?2) "
    "ON CONFLICT (prefix) DO UPDATE SET counter = MAX(counter, excluded.counter)";

}  // namespace

std::string year_prefix(std::string_view series, int64_t year) {
  return std::string(series) + at_least_four_digits(year) + "-";
}

int64_t number_counter(std::string_view number) {
  const size_t hyphen = number.rfind('-');
  std::string_view text = hyphen == std::string_view::npos ? number : number.substr(hyphen + 1);
  // An explicit plus sign is part of a readable whole number; a minus can't
  // occur after the last hyphen.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return 0;
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    const int digit = c - '0';
    if (value > (kMax - digit) / 10) return 0;
    value = value * 10 + digit;
  }
  return value;
}

Result<int64_t> counter_after(int64_t greatest) {
  if (greatest == std::numeric_limits<int64_t>::max()) {
    return fail("Impossible d'attribuer un nouveau numéro : le compteur de l'année a atteint sa "
                "limite.");
  }
  return greatest + 1;
}

std::string format_number(std::string_view prefix, int64_t counter) {
  return std::string(prefix) + at_least_four_digits(counter);
}

Result<std::string> next_document_number(sqlite3* conn, std::string_view select_numbers,
                                         std::string_view series) {
  const std::string prefix = year_prefix(series, local_civil(wall_now()).year);
  int64_t greatest = 0;
  {
    auto given = Statement::prepare(conn, kSelectGivenCounter);
    if (!given) return std::unexpected(given.error());
    given->bind(1, prefix);
    auto counter = given->first_integer();
    if (!counter) return std::unexpected(counter.error());
    greatest = *counter;
  }
  auto stmt = Statement::prepare(conn, select_numbers);
  if (!stmt) return std::unexpected(stmt.error());
  // Every number that begins with the prefix, and no other: the prefix ends
  // with a hyphen, and '.' is the byte after it.
  stmt->bind(1, prefix).bind(2, prefix.substr(0, prefix.size() - 1) + ".");
  for (;;) {
    auto row = stmt->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) break;
    const int64_t counter = number_counter(stmt->text(0));
    if (counter > greatest) greatest = counter;
  }
  auto next = counter_after(greatest);
  if (!next) return std::unexpected(next.error());
  auto keep = Statement::prepare(conn, kKeepGivenCounter);
  if (!keep) return std::unexpected(keep.error());
  keep->bind(1, prefix).bind(2, *next);
  if (auto r = keep->run(); !r) return std::unexpected(r.error());
  return format_number(prefix, *next);
}

}  // namespace velmora
