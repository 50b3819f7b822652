// Every list gives, on a generated practice, the rows, order and totals that
// its plain statement of before gives: every match read and tested row by
// row, then sorted and cut. The references below are those statements, with
// the search tested word by word against the folded keys in the plainest way
// (instr over each key, the words bound as one JSON array), so that they
// share nothing with the lists' own way of finding the matches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "db/document_summaries.h"
#include "db/patient_record.h"
#include "db/search_keys.h"
#include "db/statement.h"
#include "db/text_rules.h"
#include "lib/search_fold.h"
#include "medications/medication.h"
#include "patients/patient_list_item.h"
#include "testing/test_support.h"

namespace velmora {
namespace {

using testing::call_ok;

// Each word of the search (?1, a JSON array of folded words) is in one of
// the texts of `texts`, a list of SQL expressions.
std::string every_word_in(const std::vector<std::string>& texts) {
  std::string any;
  for (const std::string& t : texts) {
    if (!any.empty()) any += " OR ";
    any += "instr(COALESCE(" + t + ", ''), w.value) > 0";
  }
  return "NOT EXISTS (SELECT 1 FROM json_each(?1) w WHERE NOT (" + any + "))";
}

const std::string kPatientWords = every_word_in(
    {"first_name_key", "last_name_key", "phone_key", "clinical_record_key"});
const std::string kListColumns =
    kPatientColumns +
    ", (SELECT COUNT(*) FROM prescriptions r WHERE r.patient_id = patients.id)"
    " AS prescription_count"
    ", NULLIF(MAX("
    "COALESCE((SELECT MAX(r.date) FROM prescriptions r WHERE r.patient_id = patients.id), ''), "
    "COALESCE((SELECT MAX(c.date) FROM certificates c WHERE c.patient_id = patients.id), '')"
    "), '') AS last_visit";
const std::string kPatientsBase = "WITH base AS (SELECT " + kListColumns +
                                  " FROM patients WHERE " + kPatientWords + ") SELECT * FROM base ";
const std::string kPatientsCount = "SELECT COUNT(*) FROM patients WHERE " + kPatientWords;
const std::string kPatientsRecent =
    kPatientsBase +
    "ORDER BY CASE WHEN last_visit IS NULL THEN 1 ELSE 0 END, last_visit DESC, "
    "updated_at DESC, id DESC LIMIT ?2 OFFSET ?3";
const std::string kPatientsByName =
    kPatientsBase +
    "ORDER BY last_name COLLATE NOCASE, first_name COLLATE NOCASE, id LIMIT ?2 OFFSET ?3";

// The documents' search: the number (ASCII, compared without case, as LIKE
// did), the document's own keys, the patient's names and phone.
const std::string kPrescriptionCondition =
    " WHERE " +
    every_word_in({"lower(r.number)", "p.first_name_key", "p.last_name_key", "p.phone_key"}) +
    " AND (?2 = '' OR r.status = ?2)";
const std::string kPrescriptionsCount =
    "SELECT COUNT(*) FROM prescriptions r JOIN patients p ON p.id = r.patient_id" +
    kPrescriptionCondition;
const std::string kPrescriptionsPage = std::string(kPrescriptionSummaryQuery) +
                                       kPrescriptionCondition +
                                       " ORDER BY r.date DESC, r.id DESC LIMIT ?3 OFFSET ?4";

const std::string kCertificateCondition =
    " WHERE " +
    every_word_in({"lower(c.number)", "c.reason_key", "p.first_name_key", "p.last_name_key",
                   "p.phone_key"}) +
    " AND (?2 = '' OR c.kind = ?2)";
const std::string kCertificatesCount =
    "SELECT COUNT(*) FROM certificates c JOIN patients p ON p.id = c.patient_id" +
    kCertificateCondition;
const std::string kCertificatesPage = std::string(kCertificateSummaryQuery) +
                                      kCertificateCondition +
                                      " ORDER BY c.date DESC, c.id DESC LIMIT ?3 OFFSET ?4";

// ?3 = the trimmed query, ?4 = the folded query.
const std::string kMedicationCondition =
    " WHERE " + every_word_in({"name_key", "dci_key", "code_key"}) +
    " AND (?2 = '' OR category = ?2)";
const std::string kMedicationsCount = "SELECT COUNT(*) FROM medications" + kMedicationCondition;
const std::string kMedicationsPage =
    std::string("SELECT ") + kMedicationColumns + " FROM medications" + kMedicationCondition +
    " ORDER BY CASE WHEN ?3 <> '' AND code = ?3 THEN 0 WHEN instr(name_key, ?4) = 1 THEN 1"
    " WHEN instr(dci_key, ?4) = 1 THEN 2 ELSE 3 END, name COLLATE NOCASE, id"
    " LIMIT ?5 OFFSET ?6";

// A practice of a few thousand rows with homonyms everywhere: names repeated
// in other cases and accents, shared dates, drafts, documents dated '',
// patients never seen, and reasons and phones that searches meet.
void generate_practice(sqlite3* conn) {
  std::mt19937 random(20261217);
  const auto pick = [&](const std::vector<std::string>& from) {
    return from[random() % from.size()];
  };
  const std::vector<std::string> firsts = {"Élodie", "elodie", "ÉLODIE", "Hugo", "Sami", "Amira",
                                           "Mohamed", "Léa", "Zoé", "Inès", "Aïcha", "Nour",
                                           "محمد", "Ben"};
  const std::vector<std::string> lasts = {"Lefèvre", "LEFEVRE", "Bernard", "Ben Ali", "BEN ALI",
                                          "Cœur", "Trabelsi", "Martin", "martin", "Straße",
                                          "Benslimane", "علي", "Zed_Un", "100% Bio"};
  const std::vector<std::string> reasons = {"Grippe", "Contrôle", "CŒUR", "", "Repos 100%"};
  auto patient = Statement::prepare(
      conn,
      "INSERT INTO patients (first_name, last_name, phone, clinical_record, created_at, "
      "updated_at, first_name_key, last_name_key, phone_key, clinical_record_key) "
      "VALUES (?1, ?2, ?3, ?4, 'c', ?5, search_key(?1), search_key(?2), search_key(?3), "
      "search_key(?4))");
  ASSERT_TRUE(patient);
  const int patients = 1600;
  for (int i = 0; i < patients; ++i) {
    patient->reset();
    std::optional<std::string> phone;
    if (random() % 4 != 0) phone = "22 " + std::to_string(100 + random() % 900);
    std::optional<std::string> record;
    if (random() % 3 == 0) record = "D-" + std::to_string(random() % 400);
    // Few change times, so that the recent order ties on them.
    patient->bind(1, pick(firsts)).bind(2, pick(lasts)).bind(3, phone).bind(4, record)
        .bind(5, "u" + std::to_string(random() % 40));
    ASSERT_TRUE(patient->run());
  }
  const auto date = [&]() -> std::string {
    if (random() % 200 == 0) return "";
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", 2023 + int(random() % 4),
                  1 + int(random() % 12), 1 + int(random() % 28));
    return text;
  };
  // Most patients are seen; those above 1400 never.
  auto prescription = Statement::prepare(
      conn,
      "INSERT INTO prescriptions (number, patient_id, date, status, created_at, updated_at) "
      "VALUES (?1, ?2, ?3, ?4, 'c', 'u')");
  ASSERT_TRUE(prescription);
  for (int i = 0; i < 4200; ++i) {
    prescription->reset();
    const std::string d = date();
    prescription->bind(1, "ORD-" + (d.empty() ? std::string("2024") : d.substr(0, 4)) + "-" +
                              std::to_string(1000 + i))
        .bind(2, int64_t(1 + random() % 1400))
        .bind(3, d)
        .bind(4, random() % 6 == 0 ? "draft" : "final");
    ASSERT_TRUE(prescription->run());
  }
  auto line = Statement::prepare(
      conn, "INSERT INTO prescription_items (prescription_id, medication_name, sort_order) "
            "VALUES (?1, 'M', 0)");
  for (int i = 0; i < 6000; ++i) {
    line->reset();
    line->bind(1, int64_t(1 + random() % 4200));
    ASSERT_TRUE(line->run());
  }
  auto certificate = Statement::prepare(
      conn,
      "INSERT INTO certificates (number, patient_id, kind, date, reason, created_at, updated_at, "
      "reason_key) VALUES (?1, ?2, ?3, ?4, NULLIF(?5, ''), 'c', 'u', search_key(NULLIF(?5, '')))");
  ASSERT_TRUE(certificate);
  for (int i = 0; i < 1500; ++i) {
    certificate->reset();
    certificate->bind(1, "CERT-2025-" + std::to_string(1000 + i))
        .bind(2, int64_t(1 + random() % 1400))
        .bind(3, random() % 2 ? "repos" : "presence")
        .bind(4, date())
        .bind(5, pick(reasons));
    ASSERT_TRUE(certificate->run());
  }
}

// The searches: none, blank, many matches (the page walks the documents) and
// few (the page sorts them), names in either order, words found some in the
// number and some in the patient,
// in other cases and accents, numbers, phones, wildcards typed literally,
// Arabic, and words that match nothing.
const std::vector<std::string> kSearches = {
    "",        "  ",           "ben",          "BEN ali",    "ali ben",    "elodie",
    "ÉLODIE lefevre",          "lefèvre",      "coeur",      "strasse",    "محمد",
    "zz",      "ord-2024",     "ORD-2026-10",  "cert-2025-1",  "grippe",   "controle amira",
    "22 1",    "d-3",          "100%",         "zed_",       "_",          "%",
    "a",       "martin hugo",  "1001",         "m",          "ben ord-2024", "2025 a",
    "a e",     "22 3 ben",     "o",            "CE",         "ord 2025",   "cert-"};

// Those tried with each value of a list's filter.
const std::vector<std::string> kFilteredSearches = {"", "ben", "zz", "ord-2024", "elodie", "22 1"};

// The folded words of a search as the JSON array the references read.
std::string json_words(const std::string& search) {
  Json words = Json::array();
  for (const std::string& w : search_words(search)) words.push_back(w);
  return words.dump();
}

class ListReferenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db_ = testing::open_test_database(dir_.path());
    generate_practice(db_->conn);
  }

  // The reference's rows as the list writes them, and its count.
  template <class Rec>
  Json reference(const std::string& page_sql, const std::string& count_sql,
                 const std::vector<std::string>& texts, int64_t limit, int64_t offset) {
    auto page = Statement::prepare(db_->conn, page_sql);
    EXPECT_TRUE(page) << page.error().message;
    int index = 1;
    for (const std::string& t : texts) page->bind(index++, t);
    page->bind(index, limit).bind(index + 1, offset);
    Json items = Json::array();
    while (page->step().value_or(false)) items.push_back(*Rec::from_row(*page));
    auto count = Statement::prepare(db_->conn, count_sql);
    EXPECT_TRUE(count) << count.error().message;
    for (int i = 0; i < 2 && i < int(texts.size()); ++i) count->bind(i + 1, texts[size_t(i)]);
    EXPECT_TRUE(count->step().value_or(false));
    return Json{{"items", items}, {"total", count->int64(0)}};
  }

  // Every page of the list at its largest size, and one page past the end;
  // then the first pages at a small size, whose ends fall inside ties. The
  // reference is read whole once, and each page compared with its part.
  template <class Rec>
  void compare_every_page(const std::string& command, Json args, const std::string& page_sql,
                          const std::string& count_sql, const std::vector<std::string>& texts,
                          std::vector<int64_t> limits) {
    const Json all = reference<Rec>(page_sql, count_sql, texts, -1, 0);
    const int64_t total = all["total"].get<int64_t>();
    ASSERT_EQ(int64_t(all["items"].size()), total) << page_sql;
    for (int64_t limit : limits) {
      for (int64_t offset = 0; offset <= total; offset += limit) {
        if (limit != limits.front() && offset >= 4 * limit) break;
        args["limit"] = limit;
        args["offset"] = offset;
        Json expected = Json::array();
        for (int64_t i = offset; i < std::min(total, offset + limit); ++i) {
          expected.push_back(all["items"][size_t(i)]);
        }
        Json page = call_ok(*db_, command, args.dump());
        ASSERT_EQ(page["total"], total) << command << " " << args.dump();
        ASSERT_EQ(page["items"], expected) << command << " " << args.dump();
        ++pages_;
      }
    }
  }

  testing::TempDir dir_;
  std::unique_ptr<DbState> db_;
  int pages_ = 0;
};

TEST_F(ListReferenceTest, PatientsKeepTheRowsAndOrderOfTheReference) {
  for (const std::string& search : kSearches) {
    const bool blank = search_words(search).empty();
    compare_every_page<PatientListItem>("list_patients", Json{{"query", search}},
                                        blank ? kPatientsRecent : kPatientsByName, kPatientsCount,
                                        {json_words(search)}, {200, 37});
  }
  EXPECT_GT(pages_, 100);
}

TEST_F(ListReferenceTest, PrescriptionsKeepTheRowsAndOrderOfTheReference) {
  for (const std::string& search : kSearches) {
    compare_every_page<PrescriptionSummary>("list_prescriptions", Json{{"query", search}},
                                            kPrescriptionsPage, kPrescriptionsCount,
                                            {json_words(search), ""}, {100, 23});
  }
  for (const std::string& search : kFilteredSearches) {
    for (const char* status : {"final", "draft", "Final"}) {
      compare_every_page<PrescriptionSummary>(
          "list_prescriptions", Json{{"query", search}, {"status", status}}, kPrescriptionsPage,
          kPrescriptionsCount, {json_words(search), status}, {100, 23});
    }
  }
}

TEST_F(ListReferenceTest, CertificatesKeepTheRowsAndOrderOfTheReference) {
  for (const std::string& search : kSearches) {
    compare_every_page<CertificateSummary>("list_certificates", Json{{"query", search}},
                                           kCertificatesPage, kCertificatesCount,
                                           {json_words(search), ""}, {100, 23});
  }
  for (const std::string& search : kFilteredSearches) {
    for (const char* kind : {"repos", "presence"}) {
      compare_every_page<CertificateSummary>(
          "list_certificates", Json{{"query", search}, {"kind", kind}}, kCertificatesPage,
          kCertificatesCount, {json_words(search), kind}, {100, 23});
    }
  }
}

TEST_F(ListReferenceTest, MedicationsKeepTheRowsAndOrderOfTheReference) {
  std::vector<std::string> searches = kSearches;
  for (const char* more : {"para", "PARACÉTAMOL 500", "amox", "500 mg", "comprimé", "0"}) {
    searches.push_back(more);
  }
  for (const std::string& search : searches) {
    const std::string trimmed = std::string(trim_view(search));
    for (const char* category : {"", search.size() % 2 ? "E" : "V"}) {
      compare_every_page<Medication>(
          "list_medications", Json{{"query", search}, {"category", category}}, kMedicationsPage,
          kMedicationsCount, {json_words(search), category, trimmed, search_fold(trimmed)},
          {500, 97});
    }
  }
}

}  // namespace
}  // namespace velmora
