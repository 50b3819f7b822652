/*
 * Tests the list_patients command through the command layer on a fresh temporary database. It
 * covers page bounds and totals, and word search that ignores case and accents while taking LIKE
 * signs literally. It checks the recently-seen order for a blank query and compares pages with
 * reference SQL over many limits and offsets. It also covers long pasted queries in every list
 * command, and accents typed composed or decomposed. Rows come either from create_patient or from
 * plain SQL followed by fold_stored_texts.
 */
#include <gtest/gtest.h>

#include "db/patient_record.h"
#include "db/search_keys.h"
#include "db/statement.h"
#include "db/text_rules.h"
#include "patients/patient_commands.h"
#include "testing/test_support.h"

namespace velmora {
namespace {

using testing::call_ok;

class ListPatientsTest : public ::testing::Test {
 protected:
  // Each test opens its own database in its own temporary directory, so ids start afresh.
  void SetUp() override { db_ = testing::open_test_database(dir_.path()); }

  // Rows written by plain SQL get their search keys as the program writes them.
  void exec(const std::string& sql) {
    auto done = exec_batch(db_->conn, sql.c_str());
    ASSERT_TRUE(done) << done.error().message;
    // Rows inserted by plain SQL lack the folded key columns the search matches on; without this
    // step no search would find them.
    ASSERT_TRUE(fold_stored_texts(db_->conn));
  }

  // A patient stored as the program stores one; the clock decides updated_at.
  int64_t add(const std::string& first, const std::string& last, Json extra = Json::object()) {
    // The names overwrite any names in `extra`, which carries only the optional fields.
    extra["firstName"] = first;
    extra["lastName"] = last;
    Json p = call_ok(*db_, "create_patient", Json{{"input", extra}}.dump());
    return p["id"].get<int64_t>();
  }

  void add_prescription(int64_t patient, const std::string& date, const char* status = "final") {
    // One counter serves both kinds, so every document number is unique, such as ORD-1 and then
    // CERT-2.
    ++documents_;
    exec("INSERT INTO prescriptions (number, patient_id, date, status, created_at, updated_at) "
         "VALUES ('ORD-" + std::to_string(documents_) + "', " + std::to_string(patient) + ", '" +
         date + "', '" + status + "', 't', 't')");
  }

  void add_certificate(int64_t patient, const std::string& date) {
    ++documents_;
    exec("INSERT INTO certificates (number, patient_id, date, created_at, updated_at) "
         "VALUES ('CERT-" + std::to_string(documents_) + "', " + std::to_string(patient) +
         ", '" + date + "', 't', 't')");
  }

  // The ids in page order, which is what most cases compare.
  std::vector<int64_t> ids(const Json& page) {
    std::vector<int64_t> out;
    for (const Json& item : page["items"]) out.push_back(item["id"].get<int64_t>());
    return out;
  }

  testing::TempDir dir_;
  std::unique_ptr<DbState> db_;
  int documents_ = 0;
};

TEST_F(ListPatientsTest, BoundsThePageAndCountsEveryPatient) {
  // Inserts 250 patients named N0001 to N0250, with change times u0001 to u0250 in insert order;
  // the expected ids show they run 1 to 250.
  exec(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 250) "
      "INSERT INTO patients (first_name, last_name, created_at, updated_at) "
      "SELECT 'P', printf('N%04d', i), 't', printf('u%04d', i) FROM n");
  struct Case {
    const char* args;
    size_t items;
    int64_t first_id;
  };
  // Never visited: latest change first, so the last inserted patient leads.
  const Case cases[] = {
      {"{}", 50, 250},
      {R"({"limit":0})", 1, 250},
      {R"({"limit":-7})", 1, 250},
      {R"({"limit":1000})", 200, 250},
      {R"({"query":null,"limit":null})", 50, 250},
      {R"({"offset":-5})", 50, 250},
      {R"({"offset":245})", 5, 5},
      {R"({"offset":250})", 0, 0},
      {R"({"offset":100000})", 0, 0},
      {R"({"query":"n01","offset":3,"limit":2})", 2, 103},  // N0100 to N0199, by name
  };
  // With no visits, the order is latest change first, so id 250 leads. A limit of 0 or below gives
  // 1 and is capped at 200, the default is 50, and nulls count as absent. A negative offset reads
  // as 0, and offset 245 leaves ids 5 down to 1. "n01" matches N0100 to N0199 by name, so offset 3
  // starts at id 103.
  for (const Case& c : cases) {
    Json page = call_ok(*db_, "list_patients", c.args);
    EXPECT_EQ(page["items"].size(), c.items) << c.args;
    // The total counts every match, not the page: 250 without the query and 100 with it.
    EXPECT_EQ(page["total"], std::string(c.args).find("n01") == std::string::npos ? 250 : 100)
        << c.args;
    if (c.items > 0) {
      EXPECT_EQ(page["items"][0]["id"], c.first_id) << c.args;
    }
  }
}

// Covers how each word of the query is matched, and the name order of the results.
TEST_F(ListPatientsTest, SearchesEachWordWithoutCaseOrAccentsAndSignsLiterally) {
  const int64_t sami = add("Sami", "BEN ALI", {{"phone", "22 111 333"}});
  const int64_t amel = add("Amel", "Trabelsi", {{"clinicalRecord", "C_100"}});
  const int64_t elodie = add("Élodie", "Martin");
  const int64_t rim_bio = add("Rim", "100% Bio");
  const int64_t rim_cx = add("Rim", "CX100");
  const int64_t ali = add("Ali", "ben ali");
  struct Case {
    const char* query;
    std::vector<int64_t> expected;
  };
  // "ben ali" finds ali before sami because their last names are equal ignoring case and the first
  // name decides. "c_1" misses CX100 because the underscore is not a wildcard. "\\" alone matches
  // nothing. " rim\n" is trimmed, and "100% Bio" sorts before "CX100".
  const Case cases[] = {
      {"ben ali", {ali, sami}},   // lower case finds capitals; last names equal without case
      {"sami ben", {sami}},       // through the full name
      {"BEN sami", {sami}},       // the words in any order, as charts write "NOM Prénom"
      {"ali ben", {ali, sami}},
      {"sami trabelsi", {}},      // every word must be found
      {"111 3", {sami}},
      {"c_1", {amel}},            // not CX100: the underscore is literal
      {"0%", {rim_bio}},          // not every name holding a 0
      {"%", {rim_bio}},
      {"\\", {}},
      {"élodie", {elodie}},       // without regard to case or accents
      {"elodie", {elodie}},
      {"ÉLODIE", {elodie}},
      {"Élodie", {elodie}},
      {"martin elodie", {elodie}},
      {" rim\n", {rim_bio, rim_cx}},
  };
  // Every case fits on one page, so the total equals the number of ids.
  for (const Case& c : cases) {
    Json page = call_ok(*db_, "list_patients", Json{{"query", c.query}}.dump());
    EXPECT_EQ(ids(page), c.expected) << c.query;
    EXPECT_EQ(page["total"], c.expected.size()) << c.query;
  }
}

TEST_F(ListPatientsTest, BlankQueryPutsRecentVisitsFirstThenLatestChanges) {
  // A fixed clock makes change times tie on purpose: same_time_1 and same_time_2 share one, and
  // the higher id comes first.
  testing::FixedClock clock(2026, 3, 10, 9, 0, 0);
  const int64_t never_early = add("D", "Never");
  clock.advance_seconds(5);
  const int64_t same_time_1 = add("G", "Never");
  const int64_t same_time_2 = add("H", "Never");
  clock.advance_seconds(5);
  const int64_t never_late = add("E", "Never");
  const int64_t cert_after = add("A", "Visited");
  const int64_t draft_only = add("B", "Visited");
  const int64_t two = add("C", "Visited");
  const int64_t cert_only = add("F", "Visited");
  add_prescription(cert_after, "2026-01-10");
  add_certificate(cert_after, "2026-02-01");
  add_prescription(draft_only, "2026-01-20", "draft");
  add_prescription(two, "2026-03-01");
  add_prescription(two, "2025-12-01");
  add_certificate(cert_only, "2026-01-05");

  // two's newest document is latest. cert_after is placed by its certificate, which is later than
  // its prescription, and a draft still counts as a visit. The never-seen patients follow by
  // latest change.
  const std::vector<int64_t> expected = {two,        cert_after,  draft_only, cert_only,
                                         never_late, same_time_2, same_time_1, never_early};
  // A blank query and one made only of whitespace both give the recent order.
  for (const char* query : {"", "  \t "}) {
    Json page = call_ok(*db_, "list_patients", Json{{"query", query}}.dump());
    EXPECT_EQ(ids(page), expected) << "[" << query << "]";
  }

  Json page = call_ok(*db_, "list_patients", "{}");
  struct Visit {
    int64_t id;
    int64_t count;
    Json last_visit;
  };
  // prescriptionCount counts prescriptions only, so cert_only shows 0 yet has a lastVisit from its
  // certificate. A patient with no document has a null lastVisit.
  const Visit visits[] = {
      {two, 2, "2026-03-01"},       {cert_after, 1, "2026-02-01"},
      {draft_only, 1, "2026-01-20"}, {cert_only, 0, "2026-01-05"},
      {never_late, 0, nullptr},
  };
  for (const Visit& v : visits) {
    const auto item = std::find_if(page["items"].begin(), page["items"].end(),
                                   [&](const Json& i) { return i["id"] == v.id; });
    ASSERT_NE(item, page["items"].end());
    EXPECT_EQ((*item)["prescriptionCount"], v.count) << v.id;
    EXPECT_EQ((*item)["lastVisit"], v.last_visit) << v.id;
  }

  // Items are the patient's keys followed by the two list keys.
  std::vector<std::string> keys;
  for (const auto& [key, value] : page["items"][0].items()) keys.push_back(key);
  // Each item gives the patient's keys in a fixed order, then the two list keys.
  EXPECT_EQ(keys, (std::vector<std::string>{
                      "id", "firstName", "lastName", "clinicalRecord", "birthDate", "sex",
                      "phone", "email", "address", "insurance", "allergies", "notes",
                      "createdAt", "updatedAt", "legacyId", "prescriptionCount", "lastVisit"}));
  // The page object opens with its items key.
  EXPECT_EQ(page.begin().key(), "items");
}

// The page statement the list ran before it paged first: every match with its
// counts, then sorted and cut. The list must still give its rows, in its order.
const std::string kReferenceFilter =
    R"(?1 = '' OR (first_name || ' ' || last_name) LIKE ?2 ESCAPE '\')"
    R"( OR first_name LIKE ?2 ESCAPE '\' OR last_name LIKE ?2 ESCAPE '\')"
    R"( OR COALESCE(phone, '') LIKE ?2 ESCAPE '\')"
    R"( OR COALESCE(clinical_record, '') LIKE ?2 ESCAPE '\')";
// Computes the counts and the last visit of every match in a CTE before sorting and cutting the
// page. It matches raw names, phone and record with LIKE, so the queries compared below use no
// accents.
const std::string kReferenceBase =
    std::string("WITH base AS (SELECT ") + kPatientColumns +
    ", (SELECT COUNT(*) FROM prescriptions r WHERE r.patient_id = patients.id)"
    " AS prescription_count"
    ", NULLIF(MAX("
    "COALESCE((SELECT MAX(r.date) FROM prescriptions r WHERE r.patient_id = patients.id), ''), "
    "COALESCE((SELECT MAX(c.date) FROM certificates c WHERE c.patient_id = patients.id), '')"
    "), '') AS last_visit FROM patients WHERE " +
    kReferenceFilter + ") SELECT " + kPatientColumns +
    ", prescription_count, last_visit FROM base ";
// A missing last visit sorts after every dated one. Ties then fall to the change time and the id,
// both descending.
const std::string kReferenceRecent =
    kReferenceBase +
    "ORDER BY CASE WHEN last_visit IS NULL THEN 1 ELSE 0 END, last_visit DESC, "
    "updated_at DESC, id DESC LIMIT ?3 OFFSET ?4";
// NOCASE compares ASCII case only, like the list's own name order.
const std::string kReferenceByName =
    kReferenceBase +
    "ORDER BY last_name COLLATE NOCASE, first_name COLLATE NOCASE, id LIMIT ?3 OFFSET ?4";

// By these rows the recent order is 4, 2, 1, 3, 11, 9, 7, 6, 8, 12, 10, 5. Patients 4, 1, 2 and 3
// share the latest date and are ordered by change time, then id. Patients 5 and 10 have only
// documents dated '', so they fall among the never seen.
TEST_F(ListPatientsTest, PagesHoldTheRowsAndOrderOfTheFullQuery) {
  // Ties everywhere: equal latest dates, equal change times, names equal but
  // for case, a certificate later than the prescriptions, a document dated ''
  // (read as no visit), and patients never seen.
  exec(R"sql(
    INSERT INTO patients (id, first_name, last_name, phone, created_at, updated_at) VALUES
      (1, 'Amel', 'Martin', '22 100', 't', 'u2'),
      (2, 'amel', 'MARTIN', NULL, 't', 'u2'),
      (3, 'Sami', 'Ben Ali', '22 300', 't', 'u1'),
      (4, 'Rim', 'Gharbi', NULL, 't', 'u3'),
      (5, 'Ali', 'martin', NULL, 't', 'u1'),
      (6, 'Nour', 'Sassi', NULL, 't', 'u2'),
      (7, 'Imen', 'Ayari', NULL, 't', 'u2'),
      (8, 'Omar', 'Zouari', NULL, 't', 'u9'),
      (9, 'Hela', 'Mejri', NULL, 't', 'u2'),
      (10, 'Anis', 'Amri', NULL, 't', 'u1'),
      (11, 'Fares', 'Dridi', NULL, 't', 'u1'),
      (12, 'Sarra', 'Abidi', NULL, 't', 'u5');
    INSERT INTO prescriptions (number, patient_id, date, status, created_at, updated_at) VALUES
      ('O1', 1, '2026-03-01', 'final', 't', 't'),
      ('O2', 2, '2026-03-01', 'draft', 't', 't'),
      ('O3', 3, '2026-01-10', 'final', 't', 't'),
      ('O4', 3, '2026-03-01', 'final', 't', 't'),
      ('O5', 4, '2025-12-31', 'final', 't', 't'),
      ('O6', 5, '', 'final', 't', 't'),
      ('O7', 6, '2026-02-15', 'final', 't', 't'),
      ('O8', 9, '2026-02-15', 'final', 't', 't'),
      ('O9', 9, '2024-05-05', 'final', 't', 't');
    INSERT INTO certificates (number, patient_id, date, created_at, updated_at) VALUES
      ('C1', 4, '2026-03-01', 't', 't'),
      ('C2', 7, '2026-02-15', 't', 't'),
      ('C3', 6, '2025-01-01', 't', 't'),
      ('C4', 10, '', 't', 't'),
      ('C5', 11, '2026-02-16', 't', 't');
  )sql");

  auto reference = [&](const std::string& sql, const std::string& query, int64_t limit,
                       int64_t offset) {
    auto page = Statement::prepare(db_->conn, sql);
    EXPECT_TRUE(page) << page.error().message;
    // ?1 takes the raw query so that an empty query matches every patient through `?1 = ''`; ?2
    // takes it as a LIKE pattern.
    page->bind(1, query).bind(2, like_pattern(query)).bind(3, limit).bind(4, offset);
    Json items = Json::array();
    while (page->step().value_or(false)) items.push_back(*PatientListItem::from_row(*page));
    return items;
  };
  struct Case {
    const char* query;
    const std::string* sql;
  };
  // The blank query uses the recent order and the others the name order; "22" matches only the
  // phones of patients 1 and 3.
  const Case cases[] = {{"", &kReferenceRecent}, {"a", &kReferenceByName},
                        {"martin", &kReferenceByName}, {"22", &kReferenceByName}};
  for (const Case& c : cases) {
    for (int64_t limit : {1, 2, 3, 5, 50}) {
      // Offsets run past the twelve patients, so empty and partial last pages are compared too.
      for (int64_t offset = 0; offset <= 13; ++offset) {
        Json args{{"query", c.query}, {"limit", limit}, {"offset", offset}};
        Json page = call_ok(*db_, "list_patients", args.dump());
        EXPECT_EQ(page["items"], reference(*c.sql, c.query, limit, offset)) << args.dump();
      }
    }
  }
}

// A search pasted from elsewhere is compared by its first 200 characters,
// in every list, rather than refused by SQLite as a pattern too complex.
TEST_F(ListPatientsTest, LongPastedSearchesAreCutInEveryList) {
  add("Amel", "Trabelsi");
  const std::string percents(25000, '%');
  const std::string letters = "Amel" + std::string(50000, 'x');
  // Every list command must answer both long queries instead of failing.
  for (const char* command :
       {"list_patients", "list_medications", "list_prescriptions", "list_certificates"}) {
    for (const std::string* query : {&percents, &letters}) {
      Answer answer = testing::call(*db_, command, Json{{"query", *query}}.dump());
      ASSERT_TRUE(answer.has_value()) << command << ": " << answer.error();
    }
  }
  // The first 200 characters of the percent signs match any name with a
  // percent sign in it: none here.
  EXPECT_EQ(call_ok(*db_, "list_patients", Json{{"query", percents}}.dump())["total"], 0);
  // The first 200 characters are "Amel" and 196 spaces, so "zz" is cut off and the one Amel is
  // still found.
  EXPECT_EQ(call_ok(*db_, "list_patients", Json{{"query", "Amel" + std::string(196, ' ') + "zz"}}.dump())["total"], 1);
}

// Names pasted in decomposed form (e and a combining accent) are stored
// composed, and a query typed either way finds them.
TEST_F(ListPatientsTest, AccentsMatchHoweverTheyWereTypedOrPasted) {
  const std::string composed = "Hélène";
  // Each accent here is a combining mark after a plain "e".
  const std::string decomposed = "He\xCC\x81le\xCC\x80ne";
  const int64_t pasted = add(decomposed, "Gharbi");
  const int64_t typed = add(composed, "Mejri");
  Json stored = call_ok(*db_, "get_patient", Json{{"id", pasted}}.dump());
  // A name pasted decomposed is stored composed.
  EXPECT_EQ(stored["patient"]["firstName"], composed);
  for (const std::string& query : {composed, decomposed}) {
    Json page = call_ok(*db_, "list_patients", Json{{"query", query}}.dump());
    EXPECT_EQ(page["total"], 2) << query;
    // Both spellings of the query find both patients, listed by last name: Gharbi before Mejri.
    EXPECT_EQ(ids(page), (std::vector<int64_t>{pasted, typed})) << query;
  }
}

}  // namespace
}  // namespace velmora
