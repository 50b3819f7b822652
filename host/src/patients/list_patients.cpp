#include <cstdlib>

#include "db/list_page.h"
#include "db/patient_record.h"
#include "db/search_keys.h"
#include "db/text_rules.h"
#include "patients/list_patients_recent.h"
#include "patients/patient_commands.h"

namespace velmora {
namespace {

// One word of the search, as ?W, in any of the patient's searched texts.
constexpr char kPatientHasWord[] =
    R"(first_name_key LIKE ?W ESCAPE '\' OR last_name_key LIKE ?W ESCAPE '\')"
    R"( OR phone_key LIKE ?W ESCAPE '\' OR clinical_record_key LIKE ?W ESCAPE '\')";

// The patient's columns and the two list columns, for rows of `patients`.
const std::string kListColumns =
    std::string(kPatientColumns) +
    ", (SELECT COUNT(*) FROM prescriptions r WHERE r.patient_id = patients.id)"
    " AS prescription_count"
    ", NULLIF(MAX("
    "COALESCE((SELECT MAX(r.date) FROM prescriptions r WHERE r.patient_id = patients.id), ''), "
    "COALESCE((SELECT MAX(c.date) FROM certificates c WHERE c.patient_id = patients.id), '')"
    "), '') AS last_visit";

const std::string kNameOrder = "last_name COLLATE NOCASE, first_name COLLATE NOCASE, id";

// The matches are found in one pass over the patients and kept with their
// names only, for the count and for the page; the page is chosen among them,
// so the documents are looked at for its rows only. (Walking the name index
// instead reads the patients in a random order, and a window counting the
// matches there holds every matching row whole while they are sorted.) The
// words are ?1 ... ?n, then the size and the start.
std::string patients_by_name_page(size_t words) {
  const int size = static_cast<int>(words) + 1;
  return "WITH matches AS MATERIALIZED (SELECT id, last_name, first_name FROM patients WHERE " +
         every_word(kPatientHasWord, 1, words) +
         "), page AS MATERIALIZED (SELECT id FROM matches ORDER BY " + kNameOrder + " LIMIT " +
         parameter(size) + " OFFSET " + parameter(size + 1) + ") SELECT " + kListColumns +
         ", (SELECT COUNT(*) FROM matches) AS total FROM page CROSS JOIN patients USING (id) "
         "ORDER BY " + kNameOrder;
}

std::string count_patients(size_t words) {
  return "SELECT COUNT(*) FROM patients WHERE " + every_word(kPatientHasWord, 1, words);
}

const std::string kPatientListRow = "SELECT " + kListColumns + " FROM patients WHERE id = ?1";

// Without a query: patients seen most recently first, then the never-seen ones
// by latest change (see recent_patient_ids).
Result<std::vector<PatientListItem>> recent_page(const DbLock& lock, int64_t limit,
                                                 int64_t offset) {
  // One snapshot for the ids and their rows: the file is shared with any
  // other program that opens it, and a row deleted between the two reads
  // would leave an id without its patient.
  auto snapshot = Transaction::begin(lock.conn());
  if (!snapshot) return std::unexpected(snapshot.error());
  auto ids = recent_patient_ids(lock, limit, offset);
  if (!ids) return std::unexpected(ids.error());
  auto row = Statement::prepare(lock.conn(), kPatientListRow);
  if (!row) return std::unexpected(row.error());
  std::vector<PatientListItem> items;
  for (int64_t id : *ids) {
    row->reset();
    row->bind(1, id);
    auto found = row->step();
    if (!found) return std::unexpected(found.error());
    // The ids were read in this same snapshot.
    if (!*found) std::abort();
    auto item = PatientListItem::from_row(*row);
    if (!item) return std::unexpected(item.error());
    items.push_back(std::move(*item));
  }
  return items;
}

}  // namespace

const std::string kCountPatients =
    "SELECT COUNT(*) FROM patients WHERE ?1 = '' OR " + every_word(kPatientHasWord, 2, 1);

Result<PatientPage> list_patients(DbState& db, std::string query, std::optional<int64_t> limit,
                                  std::optional<int64_t> offset) {
  DbLock lock = lock_db(db);
  const std::vector<std::string> patterns = word_patterns(query);
  const int64_t size = page_limit(limit, 50, 200);
  const int64_t start = page_offset(offset);
  if (!patterns.empty()) {
    const PageTexts words = views(patterns);
    return read_counted_page<PatientListItem>(lock, count_patients(words.size()),
                                              patients_by_name_page(words.size()), size, start,
                                              words);
  }
  auto total = count_matches(lock, count_patients(0), {});
  if (!total) return std::unexpected(total.error());
  auto items = recent_page(lock, size, start);
  if (!items) return std::unexpected(items.error());
  return PatientPage{std::move(*items), *total};
}

}  // namespace velmora
