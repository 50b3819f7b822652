#include "db/document_search.h"

#include "db/statement.h"

namespace velmora {
namespace {

// The documents' search looks in the patient's names and phone.
constexpr char kPatientHasWord[] =
    R"(p.first_name_key LIKE ?W ESCAPE '\' OR p.last_name_key LIKE ?W ESCAPE '\')"
    R"( OR p.phone_key LIKE ?W ESCAPE '\')";

constexpr char kMatchingPatients[] = "(SELECT value FROM json_each(?2))";

std::string column(const DocumentList& list, const char* name) {
  return std::string(list.alias) + "." + name;
}

std::string filter(const DocumentList& list) {
  return "(?1 = '' OR " + column(list, list.filter_column) + " = ?1)";
}

std::string from(const DocumentList& list) {
  return std::string(" FROM ") + list.table + " " + list.alias;
}

// A document and its patient, the document read first.
std::string with_patient(const DocumentList& list) {
  return from(list) + " CROSS JOIN patients p ON p.id = " + column(list, "patient_id");
}

std::string every_word_of(const DocumentList& list, size_t words) {
  const std::string word = "(" + std::string(list.own_word) + ") OR (" + kPatientHasWord + ")";
  return every_word(word, 3, words);
}

// The documents of the patients that hold every word.
std::string of_matching_patients(const DocumentList& list) {
  return " WHERE " + column(list, "patient_id") + " IN " + kMatchingPatients + " AND " +
         filter(list);
}

// The other matches: documents of patients that lack some word, which the
// document's own texts must then hold, tested word by word. Each also holds
// the longest word ?k (the likeliest to be rare) in its own texts or in its
// patient's, so only the documents found both ways are tested.
std::string other_matches(const DocumentList& list, size_t words, int longest) {
  std::string candidates = column(list, "id") + " IN (SELECT id" + from(list) + " WHERE " +
                           any_word(list.own_word, 3, words) + ")";
  if (words > 1) {
    candidates += " AND " + column(list, "id") + " IN (SELECT id" + from(list) + " WHERE " +
                  each_word_text(list.own_word, longest) + " UNION SELECT id" + from(list) +
                  " WHERE " + column(list, "patient_id") + " IN (SELECT p.id FROM patients p WHERE " +
                  each_word_text(kPatientHasWord, longest) + "))";
  }
  return " WHERE " + candidates + " AND " + column(list, "patient_id") + " NOT IN " +
         kMatchingPatients + " AND " + every_word_of(list, words) + " AND " + filter(list);
}

std::string order(const DocumentList& list) {
  return " ORDER BY " + column(list, "date") + " DESC, " + column(list, "id") + " DESC";
}

std::string page(int size) {
  return " LIMIT " + parameter(size) + " OFFSET " + parameter(size + 1);
}

// The conditions of the lists without a search, " WHERE ..." or none.
std::string every_document_where(const DocumentList& list, bool filtered, bool linked) {
  std::string where;
  if (filtered) where = " WHERE " + column(list, list.filter_column) + " = ?1";
  // A document counts only with its patient there, as in the page's join;
  // the unary + keeps the patients' ids one set, built once.
  if (!linked) {
    where += (filtered ? " AND +" : " WHERE +") + column(list, "patient_id") +
             " IN (SELECT id FROM patients)";
  }
  return where;
}

}  // namespace

std::string patients_holding_every_word_sql(size_t words) {
  return "SELECT p.id FROM patients p WHERE " + every_word(kPatientHasWord, 1, words);
}

Result<std::string> patient_ids(const DbLock& lock, const std::string& patient_sql,
                                const PageTexts& words) {
  auto ids = Statement::prepare(lock.conn(), patient_sql);
  if (!ids) return std::unexpected(ids.error());
  for (size_t i = 0; i < words.size(); ++i) ids->bind(int(i) + 1, words[i]);
  std::string json = "[";
  for (;;) {
    auto row = ids->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) return json + "]";
    if (json.size() > 1) json += ",";
    json += std::to_string(ids->int64(0));
  }
}

std::string document_count_sql(const DocumentList& list, bool filtered, bool linked) {
  return "SELECT COUNT(*)" + from(list) + every_document_where(list, filtered, linked);
}

std::string every_document_page_sql(const DocumentList& list, bool filtered, bool linked) {
  return "WITH page AS MATERIALIZED (SELECT " + column(list, "id") +
         (linked ? from(list) : with_patient(list)) + every_document_where(list, filtered, linked) +
         order(list) + page(filtered ? 2 : 1) + ") " + list.summary_query + " WHERE " +
         column(list, "id") + " IN (SELECT id FROM page)" + order(list);
}

std::string matching_patients_count_sql(const DocumentList& list) {
  return "SELECT COUNT(*)" + from(list) + of_matching_patients(list);
}

std::string other_matches_count_sql(const DocumentList& list, size_t words, int longest) {
  return "SELECT COUNT(*)" + with_patient(list) + other_matches(list, words, longest);
}

// The page's ids are chosen first, so that only its rows are read whole.
std::string document_page_sql(const DocumentList& list, size_t words, DocumentPage how,
                              int longest) {
  const int size = static_cast<int>(words) + 3;
  const std::string rows = std::string(list.summary_query) + " WHERE " + column(list, "id") +
                           " IN (SELECT id FROM page)";
  switch (how) {
    case DocumentPage::kWalked:
      // The unary + keeps the walk on the date index.
      return "WITH page AS MATERIALIZED (SELECT " + column(list, "id") + with_patient(list) +
             " WHERE (+" + column(list, "patient_id") + " IN " + kMatchingPatients + " OR " +
             every_word_of(list, words) + ") AND " + filter(list) + order(list) + page(size) +
             ") " + rows + order(list);
    case DocumentPage::kSorted:
      break;
  }
  return "WITH page AS MATERIALIZED (SELECT id, COUNT(*) OVER () AS total FROM (SELECT " +
         column(list, "id") + ", " + column(list, "date") + from(list) +
         of_matching_patients(list) + " UNION ALL SELECT " + column(list, "id") + ", " +
         column(list, "date") + with_patient(list) + other_matches(list, words, longest) +
         ") ORDER BY date DESC, id DESC" + page(size) +
         ") SELECT q.*, (SELECT total FROM page LIMIT 1) AS total FROM (" + rows +
         ") q ORDER BY q.date DESC, q.id DESC";
}

int longest_word(const std::vector<std::string>& patterns) {
  size_t longest = 0;
  for (size_t i = 1; i < patterns.size(); ++i) {
    if (patterns[i].size() > patterns[longest].size()) longest = i;
  }
  return 3 + static_cast<int>(longest);
}

}  // namespace velmora
