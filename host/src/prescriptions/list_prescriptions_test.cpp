/*
 * Tests list_prescriptions through the command table: order, word search over patient names, phone
 * and number, the status filter, paging bounds, and that prescriptions whose patient row is
 * missing are neither listed nor counted. listed_numbers reduces a page to its numbers in order,
 * so each case compares only that sequence.
 */
#include "prescriptions/prescription_commands.h"

#include <gtest/gtest.h>

#include "testing/document_test_fixture.h"

namespace velmora {
namespace {

using testing::call;
using testing::call_ok;

class ListPrescriptionsTest : public testing::DocumentTest {
 protected:
  std::vector<std::string> listed_numbers(const std::string& args) {
    return listed_document_numbers("list_prescriptions", args);
  }
};

TEST_F(ListPrescriptionsTest, ListsNewestFirstWithSearchAndStatus) {
  const int64_t amira = add_patient("Amira", "Ben Salah", "+216 22 333 444");
  const int64_t eloise = add_patient("Éloïse", "Zed_Un", std::nullopt);
  // The last argument gives this prescription two items, read back as itemCount further down.
  add_prescription(amira, "ORD-2026-0001", "2026-03-01", "final", 2);
  add_prescription(eloise, "ORD-2026-0002", "2026-03-05", "draft");
  add_prescription(amira, "ORD-2026-0003", "2026-03-05", "final");
  add_prescription(eloise, "ORD-2026-0004", "2026-02-01", "final");
  // A prescription whose patient is gone (written with the links unchecked)
  // is neither listed nor counted, whatever matches.
  exec("PRAGMA foreign_keys = OFF");
  add_prescription(eloise + 100, "ORD-2026-0005", "2026-03-09", "final");
  exec("PRAGMA foreign_keys = ON");

  using Numbers = std::vector<std::string>;
  struct Case {
    const char* args;
    Numbers numbers;
  };
  // Newest date first, and the tie on 2026-03-05 puts 0003 before 0002. A blank or null query or
  // status lists everything; "Final" finds nothing because status is compared exactly. Every word
  // must match somewhere, so "333 4" matches the phone and "amira 0002" matches nothing, since
  // 0002 belongs to another patient. "0005" finds nothing because its patient row is missing.
  const Case cases[] = {
      {"{}", {"ORD-2026-0003", "ORD-2026-0002", "ORD-2026-0001", "ORD-2026-0004"}},
      {R"({"query": "   "})", {"ORD-2026-0003", "ORD-2026-0002", "ORD-2026-0001", "ORD-2026-0004"}},
      {R"({"query": null, "status": null})",
       {"ORD-2026-0003", "ORD-2026-0002", "ORD-2026-0001", "ORD-2026-0004"}},
      {R"({"status": "final"})", {"ORD-2026-0003", "ORD-2026-0001", "ORD-2026-0004"}},
      {R"({"status": "draft"})", {"ORD-2026-0002"}},
      {R"({"status": "Final"})", {}},
      {R"({"query": "amira ben"})", {"ORD-2026-0003", "ORD-2026-0001"}},
      {R"({"query": " BEN SALAH "})", {"ORD-2026-0003", "ORD-2026-0001"}},
      {R"({"query": "333 4"})", {"ORD-2026-0003", "ORD-2026-0001"}},
      {R"({"query": "0004"})", {"ORD-2026-0004"}},
      {R"({"query": "0005"})", {}},
      {R"({"query": "ORD-2026"})", {"ORD-2026-0003", "ORD-2026-0002", "ORD-2026-0001", "ORD-2026-0004"}},
      {R"({"query": "0002", "status": "final"})", {}},
      {R"({"query": "ORD", "status": "draft"})", {"ORD-2026-0002"}},
      {R"({"query": "zed_un"})", {"ORD-2026-0002", "ORD-2026-0004"}},
      {R"({"query": "zed_"})", {"ORD-2026-0002", "ORD-2026-0004"}},
      {R"({"query": "Ben_Salah"})", {}},  // the underscore is not a wildcard
      {R"({"query": "%"})", {}},
      // Without regard to case or accents, each word in any order.
      {R"({"query": "ÉLoïSE"})", {"ORD-2026-0002", "ORD-2026-0004"}},
      {R"({"query": "éloïse"})", {"ORD-2026-0002", "ORD-2026-0004"}},
      {R"({"query": "ÉLOÏSE"})", {"ORD-2026-0002", "ORD-2026-0004"}},
      {R"({"query": "eloise"})", {"ORD-2026-0002", "ORD-2026-0004"}},
      {R"({"query": "salah AMIRA"})", {"ORD-2026-0003", "ORD-2026-0001"}},
      {R"({"query": "amira 0001"})", {"ORD-2026-0001"}},  // one word in the number
      {R"({"query": "amira 0002"})", {}},
      {R"({"query": "amira zed"})", {}},
      {R"({"query": "amira", "status": "draft"})", {}},
      {R"({"limit": 2, "offset": 1})", {"ORD-2026-0002", "ORD-2026-0001"}},
      {R"({"limit": 0})", {"ORD-2026-0003"}},
      {R"({"limit": -5})", {"ORD-2026-0003"}},
      {R"({"limit": 1, "offset": -3})", {"ORD-2026-0003"}},
  };
  // The last three cases show a limit of 0 or below still answering one row and a negative offset
  // read as 0.
  for (const Case& c : cases) EXPECT_EQ(listed_numbers(c.args), c.numbers) << c.args;

  // total counts both of Amira's prescriptions though the limit returns one; patientName joins
  // first and last name.
  Json page = call_ok(*db_, "list_prescriptions", R"({"query": "amira", "limit": 1})");
  EXPECT_EQ(page["total"], 2);
  ASSERT_EQ(page["items"].size(), 1u);
  const Json& row = page["items"][0];
  EXPECT_EQ(row["patientName"], "Amira Ben Salah");
  EXPECT_EQ(row["itemCount"], 0);
  EXPECT_EQ(call_ok(*db_, "list_prescriptions", R"({"query": "0001"})")["items"][0]["itemCount"],
            2);
  std::vector<std::string> keys;
  for (auto& [key, value] : page.items()) keys.push_back(key);
  // The page carries exactly two keys, items and total.
  EXPECT_EQ(keys, (std::vector<std::string>{"items", "total"}));
}

TEST_F(ListPrescriptionsTest, PagesHoldTwentyByDefaultAndAtMostAHundred) {
  const int64_t patient = add_patient("Amira", "Ben Salah");
  // Inserts prescriptions 1 to 130 for one patient in a single statement with a recursive CTE.
  exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 130) "
       "INSERT INTO prescriptions (number, patient_id, date, created_at, updated_at) "
       "SELECT 'ORD-2026-' || i, " + std::to_string(patient) + ", '2026-03-01', 'c', 'u' FROM n");
  struct Case {
    const char* args;
    size_t rows;
  };
  // The default answers 20 rows, 500 is capped at 100, and offset 100 with limit 50 leaves the
  // last 30 of 130; total stays 130 in every case.
  const Case cases[] = {{"{}", 20}, {R"({"limit": 500})", 100}, {R"({"limit": 100})", 100},
                        {R"({"limit": 50, "offset": 100})", 30}};
  for (const Case& c : cases) {
    Json page = call_ok(*db_, "list_prescriptions", c.args);
    EXPECT_EQ(page["items"].size(), c.rows) << c.args;
    EXPECT_EQ(page["total"], 130) << c.args;
  }
}

// The list learns that a document lost its patient when another program
// wrote the file, though this connection never leaves one without.
TEST_F(ListPrescriptionsTest, LeavesOutADocumentWhosePatientAnotherProgramDeleted) {
  const int64_t amira = add_patient("Amira", "Ben Salah");
  const int64_t hugo = add_patient("Hugo", "Bernard");
  add_prescription(amira, "ORD-2026-0001", "2026-03-01", "final");
  add_prescription(hugo, "ORD-2026-0002", "2026-03-02", "draft");
  add_prescription(hugo, "ORD-2026-0003", "2026-03-03", "final");
  struct Case {
    const char* args;
    int total;
  };
  const Case before[] = {{"{}", 3}, {R"({"status": "final"})", 2}, {R"({"query": "ord-2026"})", 3}};
  for (const Case& c : before) {
    EXPECT_EQ(call_ok(*db_, "list_prescriptions", c.args)["total"], c.total) << c.args;
  }

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db_->db_path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other,
                         ("PRAGMA foreign_keys = OFF; DELETE FROM patients WHERE id = " +
                          std::to_string(hugo))
                             .c_str(),
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(other);

  // Hugo's two prescriptions drop out of totals, status counts and searches alike: draft falls to
  // 0 and 0003 is no longer found.
  const Case after[] = {{"{}", 1},
                        {R"({"status": "final"})", 1},
                        {R"({"status": "draft"})", 0},
                        {R"({"query": "ord-2026"})", 1},
                        {R"({"query": "0003"})", 0}};
  for (const Case& c : after) {
    EXPECT_EQ(call_ok(*db_, "list_prescriptions", c.args)["total"], c.total) << c.args;
  }
  EXPECT_EQ(listed_numbers("{}"), std::vector<std::string>{"ORD-2026-0001"});
}

}  // namespace
}  // namespace velmora
