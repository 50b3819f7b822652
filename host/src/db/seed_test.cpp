/*
 * Checks the compiled-in medication list and its copy into the catalogue. The first test pins the
 * embedded text's exact shape and figures, so any change to the list must update them. The second
 * expects the database, as opened by the test support, to already hold every record in list order.
 * The fixture tests empty the table first, then check the seed's rules. A user's row stops the
 * seed, a failed insert leaves nothing, and a writer holding the lock makes the seed fail. The
 * last test checks that an unreadable list aborts.
 */
#include "db/seed.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <set>

#include "db/statement.h"
#include "lib/json.h"
#include "testing/test_support.h"

namespace velmora {
namespace {

using testing::TempDir;

bool is_ascii(const std::string& s) {
  for (unsigned char c : s) {
    if (c >= 0x80) return false;
  }
  return true;
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx). Example: "é" is 0xC3 0xA9, of
// which only 0xC3 counts, giving 1.
size_t characters(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// The compiled-in list has the documented shape of the official list.
TEST(SeedList, HasTheDocumentedFigures) {
  const std::string_view text = seed_json();
  Json parsed = Json::parse(text);
  ASSERT_TRUE(parsed.is_array());
  ASSERT_EQ(parsed.size(), 3345u);
  // The embedded bytes must equal to_compact_text of the parsed list, so extra whitespace or a
  // different spelling of a value fails here.
  EXPECT_EQ(to_compact_text(parsed), text) << "the list is not compact JSON";
  const std::vector<std::string> keys = {"code", "name", "dci", "category",
                                         "price", "refPrice", "ap"};
  for (const Json& o : parsed) {
    std::vector<std::string> found;
    for (auto it = o.begin(); it != o.end(); ++it) found.push_back(it.key());
    // The keys are compared in the order the Json object yields them, not as a set.
    ASSERT_EQ(found, keys) << o.dump();
  }

  const std::vector<SeedMedication> list = read_seed_list(text);
  std::set<std::string> codes, dcis;
  std::map<std::string, int> categories, aps, names;
  int non_ascii = 0, equal = 0;
  double low = 1e9, high = 0;
  for (const SeedMedication& m : list) {
    EXPECT_TRUE(std::regex_match(m.code, std::regex("[0-9]{6}"))) << m.code;
    codes.insert(m.code);
    dcis.insert(m.dci);
    EXPECT_TRUE(is_ascii(m.dci) && !m.dci.empty() && m.dci.size() <= 60) << m.dci;
    ++categories[m.category];
    ++aps[m.ap];
    ++names[m.name];
    EXPECT_TRUE(characters(m.name) >= 15 && characters(m.name) <= 99) << m.name;
    non_ascii += !is_ascii(m.name);
    EXPECT_GT(m.price, 0);
    EXPECT_LE(m.ref_price, m.price) << m.name;
    equal += m.ref_price == m.price;
    low = std::min(low, m.price);
    high = std::max(high, m.price);
  }
  int doubled = 0;
  for (const auto& [name, n] : names) {
    EXPECT_LE(n, 2) << name;
    doubled += n == 2;
  }
  // A code set as large as the list means no code repeats.
  EXPECT_EQ(codes.size(), 3345u);
  EXPECT_EQ(dcis.size(), 548u);
  EXPECT_EQ(categories, (std::map<std::string, int>{{"E", 2841}, {"I", 347}, {"V", 157}}));
  EXPECT_EQ(aps, (std::map<std::string, int>{{"N", 3091}, {"O", 254}}));
  EXPECT_EQ(non_ascii, 541);
  EXPECT_EQ(doubled, 4);
  EXPECT_EQ(equal, 294);
  // Exact double equality works because one text always parses to the same double, as the prices
  // test below also checks.
  EXPECT_EQ(low, 0.44);
  EXPECT_EQ(high, 625.335);

  // Every number is written with a decimal point and 1 to 3 decimals.
  const std::string all(text);
  // Captures the raw text after each price key up to the next comma or brace, so the written form
  // is checked rather than the parsed value.
  const std::regex number("\"(price|refPrice)\":([^,}]*)");
  int numbers = 0;
  for (auto it = std::sregex_iterator(all.begin(), all.end(), number); it != std::sregex_iterator();
       ++it, ++numbers) {
    EXPECT_TRUE(std::regex_match((*it)[2].str(), std::regex("[0-9]+\\.[0-9]{1,3}")))
        << (*it)[0].str();
  }
  // Each object carries two numbers, price and refPrice.
  EXPECT_EQ(numbers, 2 * 3345);
}

TEST(SeedMedications, FirstStartCopiesTheListInOrder) {
  TempDir tmp;
  auto db = testing::open_test_database(tmp.path());
  const std::vector<SeedMedication> list = read_seed_list(seed_json());
  auto rows = Statement::prepare(db->conn,
                                 "SELECT id, code, name, dci, category, price, ref_price, ap, "
                                 "is_custom, created_at FROM medications ORDER BY id");
  ASSERT_TRUE(rows);
  const std::regex utc("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}");
  size_t i = 0;
  // A failed step ends the loop like the end of the rows; the count check after the loop then
  // catches a short read.
  while (rows->step().value_or(false)) {
    ASSERT_LT(i, list.size());
    const SeedMedication& m = list[i];
    SCOPED_TRACE(m.name);
    // The ids must run from 1 in list order, so the inserts follow the list's order.
    EXPECT_EQ(rows->int64(0), static_cast<int64_t>(i + 1));
    EXPECT_EQ(rows->text(1), m.code);
    EXPECT_EQ(rows->text(2), m.name);
    EXPECT_EQ(rows->text(3), m.dci);
    EXPECT_EQ(rows->text(4), m.category);
    EXPECT_EQ(rows->real(5), m.price);
    EXPECT_EQ(rows->real(6), m.ref_price);
    EXPECT_EQ(rows->text(7), m.ap);
    EXPECT_EQ(rows->int64(8), 0);
    // The format is that of SQLite's datetime('now'), "YYYY-MM-DD HH:MM:SS".
    EXPECT_TRUE(std::regex_match(rows->text(9), utc)) << rows->text(9);
    ++i;
  }
  EXPECT_EQ(i, 3345u);
}

// 7.125 has an exact double and 0.1 does not, so both an exact and a rounded parse must match
// strtod.
TEST(SeedMedications, PricesAreTheNearestNumbersToTheirText) {
  const std::vector<SeedMedication> list = read_seed_list(
      R"([{"code":"000001","name":"TESTAL cp 5 mg B/20","dci":"X","category":"E",)"
      R"("price":7.125,"refPrice":0.1,"ap":"N"}])");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].price, std::strtod("7.125", nullptr));
  EXPECT_EQ(list[0].ref_price, std::strtod("0.1", nullptr));
}

class SeedIntoEmptyTable : public ::testing::Test {
 protected:
  void SetUp() override {
    // The database comes seeded, so every fixture test first empties the medications table.
    db_ = testing::open_test_database(tmp_.path());
    ASSERT_TRUE(exec_batch(db_->conn, "DELETE FROM medications"));
  }
  int64_t count() {
    auto s = Statement::prepare(db_->conn, "SELECT COUNT(*) FROM medications");
    // Gives -1 when preparing or stepping fails, so a failure can't pass for a real count of 0 or
    // 1.
    return s && s->step().value_or(false) ? s->int64(0) : -1;
  }
  TempDir tmp_;
  std::unique_ptr<DbState> db_;
};

TEST_F(SeedIntoEmptyTable, OneRowEvenAddedByTheUserStopsTheSeed) {
  ASSERT_TRUE(exec_batch(db_->conn,
                         "INSERT INTO medications (name, is_custom, created_at) "
                         "VALUES ('MON MEDICAMENT', 1, 'x')"));
  ASSERT_TRUE(seed_medications(db_->conn));
  EXPECT_EQ(count(), 1);
}

// The trigger aborts the second insert. Because every insert runs in one transaction, the first
// row is rolled back as well, and the trigger's own message comes back as the error.
TEST_F(SeedIntoEmptyTable, AFailedInsertLeavesTheTableEmpty) {
  ASSERT_TRUE(exec_batch(db_->conn,
                         "CREATE TEMP TRIGGER refuse BEFORE INSERT ON medications "
                         "WHEN NEW.name = 'BAD' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  const std::vector<SeedMedication> list = {
      {"000001", "GOOD", "X", "E", 1.5, 1.0, "N"},
      {"000002", "BAD", "X", "E", 1.5, 1.0, "N"},
      {"000003", "LATER", "X", "E", 1.5, 1.0, "N"},
  };
  auto r = seed_medications(db_->conn, list);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message, "refused");
  EXPECT_EQ(count(), 0);
  // The next start tries again.
  ASSERT_TRUE(exec_batch(db_->conn, "DROP TRIGGER refuse"));
  ASSERT_TRUE(seed_medications(db_->conn, list));
  EXPECT_EQ(count(), 3);
}

TEST_F(SeedIntoEmptyTable, AnotherWriterHoldingTheFileMakesTheSeedWaitAndFail) {
  // A second program in the middle of its own seed holds the write lock: this
  // one neither counts nor inserts until it can write.
  sqlite3* other = nullptr;
  // A second connection to the same file, which sees the file's locks as another program would.
  ASSERT_EQ(sqlite3_open(db_->db_path.c_str(), &other), SQLITE_OK);
  ASSERT_TRUE(exec_batch(other, "BEGIN IMMEDIATE; INSERT INTO medications (name, created_at) "
                                "VALUES ('OTHER', 'x')"));
  // Bounds how long the seed waits for the other connection's write lock before giving up busy.
  sqlite3_busy_timeout(db_->conn, 50);
  EXPECT_FALSE(seed_medications(db_->conn));
  ASSERT_TRUE(exec_batch(other, "COMMIT"));
  sqlite3_close(other);
  ASSERT_TRUE(seed_medications(db_->conn));
  EXPECT_EQ(count(), 1);  // the other program's row: no second seed
}

TEST(SeedListReader, InvalidListEndsTheProcess) {
  EXPECT_DEATH(read_seed_list("{"), "seed JSON invalide");
  EXPECT_DEATH(read_seed_list(R"([{"code":"1"}])"), "seed JSON invalide");
}

}  // namespace
}  // namespace velmora
