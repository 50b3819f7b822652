#include "db/document_search.h"

#include <optional>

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

// The numbers that begin with the text ?n: the smallest character after it
// is ASCII, below the greatest character there is.
std::string numbers_from(const DocumentList& list, int n) {
  const std::string number = column(list, "number");
  return number + " >= " + parameter(n) + " AND " + number + " < " + parameter(n) +
         " || char(1114111)";
}

void add_either(std::string& conditions, const std::string& condition) {
  conditions += (conditions.empty() ? "(" : " OR (") + condition + ")";
}

// The ids of the documents whose own texts hold some of `which` words, one
// statement: the numbers begun by a word read from their index, the other
// words tested on every document.
std::string holding_some(const DocumentList& list, const DocumentWords& words,
                         const std::vector<size_t>& which) {
  std::vector<std::string> selects;
  std::string tested;
  for (size_t i : which) {
    const int word = 3 + static_cast<int>(i);
    if (words.number_start[i] == 0) {
      add_either(tested, each_word_text(list.own_word, word));
      continue;
    }
    selects.push_back("SELECT id" + from(list) + " WHERE " +
                      numbers_from(list, words.number_start[i]));
    if (list.beside_number) add_either(tested, each_word_text(list.beside_number, word));
  }
  if (!tested.empty()) selects.push_back("SELECT id" + from(list) + " WHERE " + tested);
  std::string sql = selects.front();
  for (size_t i = 1; i < selects.size(); ++i) sql += " UNION " + selects[i];
  return sql;
}

// The other matches (" FROM ... WHERE ..."): documents of patients that lack
// some word, which the document's own texts must then hold, tested word by
// word. Each also holds the longest word (the likeliest to be rare) in its
// own texts or in its patient's, so only the documents found both ways are
// tested. Of a single word, the documents found already hold it, and their
// patients are read only when some document may lack its own (`linked`
// false), which then is not counted.
std::string other_matches(const DocumentList& list, const DocumentWords& words, bool linked) {
  std::vector<size_t> all(words.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = i;
  const std::string candidates =
      column(list, "id") + " IN (" + holding_some(list, words, all) + ")";
  const std::string others = " AND " + column(list, "patient_id") + " NOT IN " +
                             kMatchingPatients + " AND " + filter(list);
  if (words.size() == 1) {
    return (linked ? from(list) : with_patient(list)) + " WHERE " + candidates + others;
  }
  return with_patient(list) + " WHERE " + candidates + " AND " + column(list, "id") + " IN (" +
         holding_some(list, words, {words.longest}) + " UNION SELECT id" + from(list) +
         " WHERE " + column(list, "patient_id") + " IN (SELECT p.id FROM patients p WHERE " +
         each_word_text(kPatientHasWord, 3 + static_cast<int>(words.longest)) + "))" + others +
         " AND " +
         every_word_of(list, words.size());
}

// The start of a number that `pattern` (db/search_keys.h) finds, when it is
// the pattern of a word that begins as the numbers do.
std::optional<std::string> number_start(const std::string& pattern, std::string_view series) {
  if (pattern.size() < 3) return std::nullopt;
  std::string start;
  for (char c : std::string_view(pattern).substr(1, pattern.size() - 2)) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (!kept) return std::nullopt;
    start.push_back(c);
  }
  if (!start.starts_with(series) && !series.starts_with(start)) return std::nullopt;
  return start;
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

std::string other_matches_count_sql(const DocumentList& list, const DocumentWords& words,
                                    bool linked) {
  return "SELECT COUNT(*)" + other_matches(list, words, linked);
}

// The page's ids are chosen first, so that only its rows are read whole.
std::string document_page_sql(const DocumentList& list, const DocumentWords& words,
                              DocumentPage how, bool linked) {
  const int size = 3 + static_cast<int>(words.size() + words.starts.size());
  const std::string rows = std::string(list.summary_query) + " WHERE " + column(list, "id") +
                           " IN (SELECT id FROM page)";
  switch (how) {
    case DocumentPage::kWalked:
      // The unary + keeps the walk on the date index.
      return "WITH page AS MATERIALIZED (SELECT " + column(list, "id") + with_patient(list) +
             " WHERE (+" + column(list, "patient_id") + " IN " + kMatchingPatients + " OR " +
             every_word_of(list, words.size()) + ") AND " + filter(list) + order(list) +
             page(size) + ") " + rows + order(list);
    case DocumentPage::kSorted:
      break;
  }
  return "WITH page AS MATERIALIZED (SELECT id, COUNT(*) OVER () AS total FROM (SELECT " +
         column(list, "id") + ", " + column(list, "date") + from(list) +
         of_matching_patients(list) + " UNION ALL SELECT " + column(list, "id") + ", " +
         column(list, "date") + other_matches(list, words, linked) +
         ") ORDER BY date DESC, id DESC" + page(size) +
         ") SELECT q.*, (SELECT total FROM page LIMIT 1) AS total FROM (" + rows +
         ") q ORDER BY q.date DESC, q.id DESC";
}

DocumentWords document_words(std::string_view query, std::string_view series) {
  DocumentWords words;
  words.patterns = word_patterns(query);
  const int after_patterns = 3 + static_cast<int>(words.patterns.size());
  for (size_t i = 0; i < words.patterns.size(); ++i) {
    const std::string& pattern = words.patterns[i];
    if (pattern.size() > words.patterns[words.longest].size()) words.longest = i;
    std::optional<std::string> start = number_start(pattern, series);
    words.number_start.push_back(start ? after_patterns + static_cast<int>(words.starts.size())
                                       : 0);
    if (start) words.starts.push_back(std::move(*start));
  }
  return words;
}

}  // namespace velmora
