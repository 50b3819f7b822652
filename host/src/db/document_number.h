// The yearly numbers of prescriptions ("ORD-") and certificates ("CERT-").
//
// A number is the series' word, the current local year, a hyphen and a counter
// of at least four digits: ORD-2026-0001. The counter restarts each year at 1
// and is one more than the greater of the greatest counter among the stored
// numbers of that year, compared as whole numbers, and the greatest counter
// ever given for it (the table document_counters). So a number is never given
// twice: deleting a document leaves a gap.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "lib/command_error.h"

namespace velmora {

// The series' words. Stored: they begin every number in the database, and the
// next counter is read from the numbers that begin with them, so another word
// would restart each year's counter at 1.
inline constexpr std::string_view kPrescriptionSeries = "ORD-";
inline constexpr std::string_view kCertificateSeries = "CERT-";

// "ORD-" and 2026 give "ORD-2026-" (the year written with at least four digits).
std::string year_prefix(std::string_view series, int64_t year);

// The text after the last hyphen read as a signed 64-bit whole number, or 0
// when it can't be read.
int64_t number_counter(std::string_view number);

// The counter that follows `greatest`; fails when it would pass the 64-bit limit.
Result<int64_t> counter_after(int64_t greatest);

// The prefix followed by the counter, zero-padded to at least four digits.
std::string format_number(std::string_view prefix, int64_t counter);

// The next number of the series for the current local year, kept as given.
// `select_numbers` is a SELECT of one text column of the numbers from ?1
// included to ?2 excluded (a range on the numbers' index). Runs on a
// connection the caller holds, inside the caller's write transaction, so that
// the number, its keeping and the insert that uses it can't be separated.
Result<std::string> next_document_number(sqlite3* conn, std::string_view select_numbers,
                                         std::string_view series);

}  // namespace velmora
