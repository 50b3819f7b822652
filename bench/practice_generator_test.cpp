/*
 * Checks that make_practice writes the sizes asked for and gives the same rows for the same seed.
 * Three practices are built in temporary folders, two with seed 7 and one with seed 8. Each is
 * reopened with open_database and flattened into one text of all generated rows for comparison. A
 * table of SQL checks then tests counts, the long history, lines per prescription, numbering per
 * year, dates and the layout stamp.
 */
#include "bench/practice_generator.h"

#include <gtest/gtest.h>

#include <string>

#include "db/database.h"
#include "db/schema.h"
#include "db/statement.h"
#include "testing/test_support.h"

namespace velmora::bench {
namespace {

// Small enough to build three times per run; the test expects patient id 30 of these 60 to carry
// the long history.
PracticeSizes small_sizes() {
  PracticeSizes sizes;
  sizes.patients = 60;
  sizes.prescriptions = 400;
  sizes.certificates = 90;
  sizes.long_history_prescriptions = 40;
  sizes.long_history_certificates = 12;
  sizes.years = 3;
  // The date-range check below is written for this last day and three years, so changing either
  // means changing that check.
  sizes.last_day = "2026-03-10";
  return sizes;
}

// The first column of the first row of `sql`, as text.
std::string one(sqlite3* conn, const std::string& sql) {
  auto st = Statement::prepare(conn, sql);
  EXPECT_TRUE(st) << sql;
  // A failed prepare returns an empty text so the test goes on; the caller's comparison then fails
  // as well, naming the check.
  if (!st) return "";
  auto row = st->step();
  EXPECT_TRUE(row && *row) << sql;
  // A step error or a query with no row both give an empty text, and text(0) is read only when a
  // row exists.
  return row && *row ? st->text(0) : "";
}

// Every stored row of the generated tables, as one text.
std::string everything(sqlite3* conn) {
  // quote() writes NULL as the text NULL, so a nullable column that is NULL keeps its row in the
  // concatenation instead of making the whole row's text NULL and dropping it.
  return one(conn,
             "SELECT (SELECT group_concat(quote(first_name) || quote(last_name) || "
             "quote(phone) || quote(birth_date) || quote(clinical_record), ',') FROM patients) "
             "|| (SELECT group_concat(number || patient_id || date || status, ',') FROM prescriptions) "
             "|| (SELECT group_concat(prescription_id || medication_name || sort_order, ',') FROM prescription_items) "
             "|| (SELECT group_concat(number || patient_id || kind || quote(end_date), ',') FROM certificates)");
}

TEST(PracticeGenerator, WritesTheShapeAskedForAndTheSameRowsForTheSameSeed) {
  // Two folders with one seed test repeatability; the third, with seed 8, shows the seed changes
  // the rows.
  testing::TempDir first_dir, second_dir, other_dir;
  auto first = make_practice(first_dir.path(), 7, small_sizes());
  auto second = make_practice(second_dir.path(), 7, small_sizes());
  auto other = make_practice(other_dir.path(), 8, small_sizes());
  ASSERT_TRUE(first) << first.error().message;
  ASSERT_TRUE(second && other);
  EXPECT_EQ(first->long_history_patient, 30);

  auto a = open_database(first_dir.path());
  auto b = open_database(second_dir.path());
  auto c = open_database(other_dir.path());
  ASSERT_TRUE(a && b && c);
  sqlite3* conn = (*a)->conn;
  EXPECT_EQ(everything(conn), everything((*b)->conn));
  // Any difference counts, so this only fails if seeds 7 and 8 happen to give identical rows.
  EXPECT_NE(everything(conn), everything((*c)->conn));

  // Each query returns one value as text, compared with the expected text, so counts and ranges
  // are written as strings.
  const struct {
    const char* what;
    std::string sql;
    std::string expected;
  } checks[] = {
      {"patients", "SELECT COUNT(*) FROM patients", "60"},
      {"prescriptions", "SELECT COUNT(*) FROM prescriptions", "400"},
      {"certificates", "SELECT COUNT(*) FROM certificates", "90"},
      {"the long history's prescriptions", "SELECT COUNT(*) FROM prescriptions WHERE patient_id = 30", "40"},
      {"the long history's certificates", "SELECT COUNT(*) FROM certificates WHERE patient_id = 30", "12"},
      {"the long history's file number", "SELECT clinical_record FROM patients WHERE id = 30", "D-000030"},
      {"the rare name's bearers", "SELECT COUNT(*) FROM patients WHERE last_name = '" + first->rare_name + "'", "1"},
      {"lines per prescription", "SELECT MIN(n) || '-' || MAX(n) FROM (SELECT COUNT(*) AS n FROM prescription_items GROUP BY prescription_id)", "1-6"},
      {"prescriptions without lines", "SELECT COUNT(*) FROM prescriptions r WHERE NOT EXISTS (SELECT 1 FROM prescription_items i WHERE i.prescription_id = r.id)", "0"},
      {"lines counted", "SELECT COUNT(*) FROM prescription_items", std::to_string(first->prescription_lines)},
      // Numbered per year in date order from 0001, as the program numbers.
      {"numbers out of their year", "SELECT COUNT(*) FROM prescriptions WHERE substr(number, 5, 4) <> substr(date, 1, 4)", "0"},
      {"years not numbered from 1", "SELECT COUNT(*) FROM (SELECT MIN(CAST(substr(number, 11) AS INTEGER)) AS low, MAX(CAST(substr(number, 11) AS INTEGER)) AS high, COUNT(*) AS n FROM certificates GROUP BY substr(number, 6, 4)) WHERE low <> 1 OR high <> n", "0"},
      {"numbers against the dates", "SELECT COUNT(*) FROM prescriptions a JOIN prescriptions b ON b.id = a.id + 1 WHERE b.date < a.date", "0"},
      {"dates outside the years asked for", "SELECT COUNT(*) FROM prescriptions WHERE date < '2023-03-15' OR date > '2026-03-10'", "0"},
      {"documents of missing patients", "SELECT COUNT(*) FROM certificates WHERE patient_id NOT IN (SELECT id FROM patients)", "0"},
      {"the layout stamp", "PRAGMA user_version", std::to_string(kSchemaVersion)},
  };
  // EXPECT keeps going after a mismatch, so one run reports every failing check by its name.
  for (const auto& check : checks) EXPECT_EQ(one(conn, check.sql), check.expected) << check.what;
}

}  // namespace
}  // namespace velmora::bench
