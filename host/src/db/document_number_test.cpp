/*
 * Tests each step of document numbering, then next_document_number on an in-memory database that
 * holds only a numbers table and the counters table. A fixed clock sets the year that each call
 * reads. Each call keeps its counter in document_counters, so the calls of one test depend on
 * their order.
 */
#include "db/document_number.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "db/statement.h"
#include "testing/test_support.h"

namespace velmora {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

TEST(DocumentNumberTest, ReadsTheCounterAfterTheLastHyphen) {
  struct Case {
    const char* number;
    int64_t counter;
  };
  // Only the text after the last hyphen counts, so x-5 gives 5. A leading space, a trailing
  // letter, or a value one past the 64-bit limit gives 0.
  const Case cases[] = {
      {"ORD-2026-0001", 1},
      {"ORD-2026-0042", 42},
      {"ORD-2026-10000", 10000},
      {"ORD-2026-+7", 7},
      {"ORD-2026-", 0},
      {"ORD-2026-12a", 0},
      {"ORD-2026- 12", 0},
      {"ORD-2026-x-5", 5},
      {"ORD-2026-9223372036854775807", kMax},
      {"ORD-2026-9223372036854775808", 0},  // beyond 64 bits: unreadable
      {"ORD-2026-99999999999999999999999", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(number_counter(c.number), c.counter) << c.number;
}

TEST(DocumentNumberTest, WritesAtLeastFourDigits) {
  EXPECT_EQ(year_prefix("ORD-", 2026), "ORD-2026-");
  EXPECT_EQ(year_prefix("CERT-", 2025), "CERT-2025-");
  EXPECT_EQ(format_number("ORD-2026-", 1), "ORD-2026-0001");
  EXPECT_EQ(format_number("ORD-2026-", 42), "ORD-2026-0042");
  EXPECT_EQ(format_number("ORD-2026-", 9999), "ORD-2026-9999");
  // Four digits is only a minimum: 10000 is written with five.
  EXPECT_EQ(format_number("ORD-2026-", 10000), "ORD-2026-10000");
}

TEST(DocumentNumberTest, RefusesToPassTheLimit) {
  EXPECT_EQ(counter_after(0).value(), 1);
  EXPECT_EQ(counter_after(9999).value(), 10000);
  auto at_limit = counter_after(kMax);
  ASSERT_FALSE(at_limit);
  EXPECT_EQ(at_limit.error().message,
            "Impossible d'attribuer un nouveau numéro : le compteur de l'année a atteint sa "
            "limite.");
}

// A table of numbers alone stands in for either series.
class NextNumberTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(sqlite3_open(":memory:", &conn_), SQLITE_OK);
    // docs stands for either document table, and UNIQUE gives its number column the index that the
    // range in next() reads.
    ASSERT_TRUE(exec_batch(conn_, "CREATE TABLE docs (number TEXT NOT NULL UNIQUE);"
                                  "CREATE TABLE document_counters (prefix TEXT PRIMARY KEY, "
                                  "counter INTEGER NOT NULL)"));
  }
  void TearDown() override { sqlite3_close(conn_); }

  void store(const std::vector<const char*>& numbers) {
    auto insert = Statement::prepare(conn_, "INSERT INTO docs (number) VALUES (?1)");
    ASSERT_TRUE(insert);
    for (const char* n : numbers) {
      insert->bind(1, n);
      ASSERT_TRUE(insert->run());
      insert->reset();
    }
  }

  Result<std::string> next() {
    // ?1 and ?2 are bound to the prefix and to the prefix with its hyphen turned into a dot, for
    // example ORD-2026- up to ORD-2026.
    return next_document_number(
        conn_, "SELECT number FROM docs WHERE number >= ?1 AND number < ?2", "ORD-");
  }

  sqlite3* conn_ = nullptr;
};

TEST_F(NextNumberTest, FollowsTheGreatestCounterOfTheCurrentYear) {
  testing::FixedClock clock(2026, 3, 14, 10, 0, 0);
  struct Case {
    const char* what;
    std::vector<const char*> stored;
    const char* next;
  };
  // 10000 is below 9999 as text but above it as a whole number. ORD-2026.0005 sits at the excluded
  // end of the range, and ORD-20260-0009 sorts after it because '0' comes after '.', so neither
  // number is read.
  const Case cases[] = {
      {"first of the year", {}, "ORD-2026-0001"},
      {"last year's numbers don't count", {"ORD-2025-0999"}, "ORD-2026-0001"},
      {"after 41", {"ORD-2026-0041", "ORD-2026-0007"}, "ORD-2026-0042"},
      {"whole numbers, not text order", {"ORD-2026-9999", "ORD-2026-10000"}, "ORD-2026-10001"},
      {"after 9999", {"ORD-2026-9999"}, "ORD-2026-10000"},
      {"an unreadable counter counts as 0", {"ORD-2026-abc"}, "ORD-2026-0001"},
      {"other series are ignored", {"CERT-2026-0005"}, "ORD-2026-0001"},
      {"a prefix that only begins alike", {"ORD-2026.0005", "ORD-20260-0009"}, "ORD-2026-0001"},
  };
  for (const Case& c : cases) {
    // The counters are cleared as well, or the counter kept by the previous case would raise this
    // case's number.
    ASSERT_TRUE(exec_batch(conn_, "DELETE FROM docs; DELETE FROM document_counters"));
    store(c.stored);
    auto n = next();
    ASSERT_TRUE(n) << c.what << ": " << n.error().message;
    EXPECT_EQ(*n, c.next) << c.what;
  }
}

TEST_F(NextNumberTest, NeverGivesANumberTwice) {
  testing::FixedClock clock(2026, 3, 14, 10, 0, 0);
  store({"ORD-2026-0001", "ORD-2026-0002", "ORD-2026-0003"});
  EXPECT_EQ(next().value(), "ORD-2026-0004");
  // The document that took 0004 is deleted, and so is 0003: neither comes back.
  ASSERT_TRUE(exec_batch(conn_, "DELETE FROM docs WHERE number = 'ORD-2026-0003'"));
  // 0004 was given but never stored. The greatest stored counter is now 2, but the kept 4 still
  // wins, so 0005 comes next.
  EXPECT_EQ(next().value(), "ORD-2026-0005");
  // A stored number above every given one (a file written before they were
  // kept) still counts.
  store({"ORD-2026-0041"});
  EXPECT_EQ(next().value(), "ORD-2026-0042");
  // Given in a write that was rolled back: it was never given.
  ASSERT_TRUE(exec_batch(conn_, "BEGIN"));
  EXPECT_EQ(next().value(), "ORD-2026-0043");
  ASSERT_TRUE(exec_batch(conn_, "ROLLBACK"));
  // next() ran inside the transaction, so the ROLLBACK also undid its kept 43, and 43 is given
  // again.
  EXPECT_EQ(next().value(), "ORD-2026-0043");
  // Each year and series has its own counter.
  clock.advance_seconds(365 * 86400);
  // A year later the prefix is ORD-2027-, which has no stored numbers and no kept counter, so the
  // counter is 1.
  EXPECT_EQ(next().value(), "ORD-2027-0001");
}

TEST_F(NextNumberTest, TakesTheYearFromTheClock) {
  store({"ORD-2025-0012"});
  testing::FixedClock clock(2025, 12, 31, 23, 59, 59);
  EXPECT_EQ(next().value(), "ORD-2025-0013");
  // One second past 23:59:59 on the year's last day changes the prefix, so the counter restarts.
  clock.advance_seconds(1);
  EXPECT_EQ(next().value(), "ORD-2026-0001");
}

TEST_F(NextNumberTest, FailsInFrenchAtTheLimit) {
  testing::FixedClock clock(2026, 3, 14, 10, 0, 0);
  // The stored counter is already the 64-bit maximum, so counter_after fails before anything is
  // kept.
  store({"ORD-2026-9223372036854775807"});
  auto n = next();
  ASSERT_FALSE(n);
  EXPECT_EQ(n.error().message, counter_after(kMax).error().message);
}

}  // namespace
}  // namespace velmora
