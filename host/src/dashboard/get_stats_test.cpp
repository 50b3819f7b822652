/*
 * Tests get_stats as a command, called by name with text arguments. An empty database counts only
 * the medication catalogue, whatever arguments are sent. Dated prescriptions are counted and
 * ordered, and the keys come out in a fixed order. A query that fails turns into the database's
 * own text as the refusal.
 */
#include "dashboard/dashboard_commands.h"

#include <gtest/gtest.h>

#include "testing/document_test_fixture.h"

namespace velmora {
namespace {

using testing::call;
using testing::call_ok;

class StatsTest : public testing::DocumentTest {};

TEST_F(StatsTest, ANewDatabaseCountsOnlyTheCatalogue) {
  const int64_t catalogue = scalar("SELECT COUNT(*) FROM medications");
  Json expected = Json::parse(R"({"patientCount": 0, "prescriptionCount": 0,
      "certificateCount": 0, "todayCount": 0, "medicationCount": 0, "recent": []})");
  // The catalogue size is read from the fresh database rather than fixed, so the expectation holds
  // for any catalogue.
  expected["medicationCount"] = catalogue;
  // Arguments are not read: none, extra keys or not even an object.
  for (const char* args : {"{}", R"({"limit": 3})", "[1, 2]", "not json"}) {
    Answer answer = call(*db_, "get_stats", args);
    ASSERT_TRUE(answer) << args;
    // Compact text is compared, so the key order written by to_json matters as much as the values.
    EXPECT_EQ(*answer, to_compact_text(expected)) << args;
  }
}

TEST_F(StatsTest, CountsTodaysDocumentsOfEitherStatusAndListsTheSixLatest) {
  const int64_t amira = add_patient("Amira", "Ben Salah");
  const int64_t karim = add_patient("Karim", "Haddad");
  auto add = [&](int64_t patient, const std::string& number, const std::string& date,
                 const std::string& status) {
    // The dates below treat 2026-03-14 as today, as the per-row comments state.
    exec("INSERT INTO prescriptions (number, patient_id, date, status, created_at, updated_at) "
         "VALUES ('" + number + "', " + std::to_string(patient) + ", '" + date + "', '" + status +
         "', '2026-03-14T10:30:00+01:00', '2026-03-14T10:30:00+01:00')");
  };
  add(amira, "ORD-2026-0001", "2026-03-14", "draft");   // today, a draft
  add(karim, "ORD-2026-0002", "2026-03-13", "final");   // written today, dated yesterday
  // ORD-2026-0001 and ORD-2026-0003 share a date; the greater id wins the tie, so 0003 is listed
  // first.
  add(amira, "ORD-2026-0003", "2026-03-14", "final");   // today, greater id
  add(karim, "ORD-2026-0004", "2026-01-10", "final");
  add(karim, "ORD-2026-0005", "2026-02-10", "final");
  add(karim, "ORD-2026-0006", "2026-02-11", "final");
  // The seventh and oldest prescription falls outside the six-row limit.
  add(karim, "ORD-2026-0007", "2025-12-31", "final");
  // Prescription id 3 is the third row inserted, ORD-2026-0003, the first of the recent list;
  // hence its itemCount of 2 below.
  exec("INSERT INTO prescription_items (prescription_id, medication_name) VALUES (3, 'A'), "
       "(3, 'B')");
  exec("INSERT INTO certificates (number, patient_id, kind, date, created_at, updated_at) "
       "VALUES ('CERT-2026-0001', " + std::to_string(karim) + ", 'presence', '2026-03-14', 'c', "
       "'u')");

  Json stats = call_ok(*db_, "get_stats", "{}");
  EXPECT_EQ(stats["patientCount"], 2);
  EXPECT_EQ(stats["prescriptionCount"], 7);
  EXPECT_EQ(stats["certificateCount"], 1);
  // Two rows: 0001 (draft) and 0003 (final) on the 14th; 0002 was written today but is dated the
  // 13th, so it is left out.
  EXPECT_EQ(stats["todayCount"], 2);
  std::vector<std::string> numbers;
  for (const Json& row : stats["recent"]) numbers.push_back(row["number"]);
  // Newest date first: two rows on 03-14 (0003 before 0001 by id), then 03-13, 02-11, 02-10 and
  // 01-10; 0007 from 2025 is cut off.
  EXPECT_EQ(numbers, (std::vector<std::string>{"ORD-2026-0003", "ORD-2026-0001", "ORD-2026-0002",
                                               "ORD-2026-0006", "ORD-2026-0005",
                                               "ORD-2026-0004"}));
  EXPECT_EQ(stats["recent"][0]["itemCount"], 2);
  EXPECT_EQ(stats["recent"][0]["patientName"], "Amira Ben Salah");
  std::vector<std::string> keys;
  // Checks that the keys come out in to_json's writing order.
  for (auto& [key, value] : stats.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"patientCount", "prescriptionCount",
                                            "certificateCount", "todayCount", "medicationCount",
                                            "recent"}));
}

TEST_F(StatsTest, AFailingQueryAnswersTheDatabaseText) {
  // Certificates is the fourth count, so three queries succeed and the fourth's error becomes the
  // whole answer, without a prefix.
  exec("DROP TABLE certificates");
  EXPECT_EQ(refusal("get_stats", "{}"), "no such table: certificates");
}

}  // namespace
}  // namespace velmora
