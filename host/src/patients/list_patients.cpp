#include <algorithm>
#include <cstddef>
#include <cstdlib>

#include "db/list_page.h"
#include "db/patient_record.h"
#include "db/search_keys.h"
#include "db/text_rules.h"
#include "lib/ascii_text.h"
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

// The patients holding every word (?1 ... ?n), with the names they are listed by.
std::string matching_names(size_t words) {
  return "SELECT id, last_name, first_name FROM patients WHERE " +
         every_word(kPatientHasWord, 1, words);
}

constexpr char kCountEveryPatient[] = "SELECT COUNT(*) FROM patients";

const std::string kPatientListRow = "SELECT " + kListColumns + " FROM patients WHERE id = ?1";

// The rows of `ids`, read while the snapshot that found them is still open.
Result<std::vector<PatientListItem>> list_rows(const DbLock& lock,
                                               const std::vector<int64_t>& ids) {
  auto row = Statement::prepare(lock.conn(), kPatientListRow);
  if (!row) return std::unexpected(row.error());
  std::vector<PatientListItem> items;
  for (int64_t id : ids) {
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
  return list_rows(lock, *ids);
}

struct NamedPatient {
  int64_t id;
  std::string last_name;
  std::string first_name;
};

// In the order "last_name COLLATE NOCASE, first_name COLLATE NOCASE, id".
bool listed_before(const NamedPatient& a, const NamedPatient& b) {
  if (int c = compare_ignoring_ascii_case(a.last_name, b.last_name); c != 0) return c < 0;
  if (int c = compare_ignoring_ascii_case(a.first_name, b.first_name); c != 0) return c < 0;
  return a.id < b.id;
}

// A search: the matches are found in one pass over the patients and kept
// with their names only, which give their number and the page; the
// documents are looked at for the page's rows only. (Walking the name index
// instead reads the patients in a random order, and a count beside the page
// in SQL holds every match in a temporary table while they are sorted.)
Result<PatientPage> search_page(const DbLock& lock, const PageTexts& words, int64_t limit,
                                int64_t offset) {
  auto snapshot = Transaction::begin(lock.conn());
  if (!snapshot) return std::unexpected(snapshot.error());
  auto rows = Statement::prepare(lock.conn(), matching_names(words.size()));
  if (!rows) return std::unexpected(rows.error());
  for (size_t i = 0; i < words.size(); i++) rows->bind(static_cast<int>(i) + 1, words[i]);
  std::vector<NamedPatient> matches;
  for (;;) {
    auto row = rows->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) break;
    matches.push_back({rows->int64(0), rows->text(1), rows->text(2)});
  }
  const auto total = static_cast<int64_t>(matches.size());
  const auto first = static_cast<size_t>(std::min(offset, total));
  const auto last = first + static_cast<size_t>(std::min(total - int64_t(first), limit));
  std::partial_sort(matches.begin(), matches.begin() + static_cast<ptrdiff_t>(last),
                    matches.end(), listed_before);
  std::vector<int64_t> ids;
  for (size_t i = first; i < last; i++) ids.push_back(matches[i].id);
  auto items = list_rows(lock, ids);
  if (!items) return std::unexpected(items.error());
  return PatientPage{std::move(*items), total};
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
    return search_page(lock, views(patterns), size, start);
  }
  auto total = count_matches(lock, kCountEveryPatient, {});
  if (!total) return std::unexpected(total.error());
  auto items = recent_page(lock, size, start);
  if (!items) return std::unexpected(items.error());
  return PatientPage{std::move(*items), *total};
}

}  // namespace velmora
