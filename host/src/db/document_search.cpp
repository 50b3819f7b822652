#include "db/document_search.h"

#include "db/search_keys.h"

namespace velmora {
namespace {

// The documents' search looks in the patient's names and phone.
constexpr char kPatientHasWord[] =
    R"(p.first_name_key LIKE ?W ESCAPE '\' OR p.last_name_key LIKE ?W ESCAPE '\')"
    R"( OR p.phone_key LIKE ?W ESCAPE '\')";

std::string column(const DocumentList& list, const char* name) {
  return std::string(list.alias) + "." + name;
}

std::string filter(const DocumentList& list) {
  return "(?1 = '' OR " + column(list, list.filter_column) + " = ?1)";
}

std::string from(const DocumentList& list) {
  return std::string(" FROM ") + list.table + " " + list.alias;
}

// The documents (id, date) that pass the filter and hold the word ?W: those
// of the patients that hold it, read from the index by patient, and those
// whose own texts hold it, with their patient there, as in the page's join.
std::string holding_word(const DocumentList& list) {
  return "SELECT " + column(list, "id") + ", " + column(list, "date") + from(list) + " WHERE " +
         column(list, "patient_id") + " IN (SELECT p.id FROM patients p WHERE " +
         kPatientHasWord + ") AND " + filter(list) + " UNION SELECT " + column(list, "id") +
         ", " + column(list, "date") + from(list) + " WHERE " + column(list, "id") +
         " IN (SELECT id" + from(list) + " WHERE " + list.own_word + ") AND " + filter(list) +
         " AND +" + column(list, "patient_id") + " IN (SELECT id FROM patients)";
}

// Every match of a search, once for its count and its page: the documents
// that hold each word.
std::string found(const DocumentList& list, size_t words) {
  std::string sql = "WITH found AS MATERIALIZED (";
  for (size_t i = 0; i < words; ++i) {
    if (i > 0) sql += " INTERSECT ";
    sql += "SELECT * FROM (" + each_word_text(holding_word(list), 2 + static_cast<int>(i)) + ")";
  }
  return sql + ")";
}

std::string order(const DocumentList& list) {
  return " ORDER BY " + column(list, "date") + " DESC, " + column(list, "id") + " DESC";
}

std::string page(int size) {
  return " LIMIT " + parameter(size) + " OFFSET " + parameter(size + 1);
}

}  // namespace

std::string document_count_sql(const DocumentList& list, size_t words) {
  if (words == 0) {
    // A document counts only with its patient there, as in the page's join;
    // the unary + keeps the patients' ids one set, built once.
    return "SELECT COUNT(*)" + from(list) + " WHERE " + filter(list) + " AND +" +
           column(list, "patient_id") + " IN (SELECT id FROM patients)";
  }
  return found(list, words) + " SELECT COUNT(*) FROM found";
}

// The page's ids are chosen first, so that only its rows are read whole. A
// search's page carries the number of all its matches in its column total.
std::string document_page_sql(const DocumentList& list, size_t words) {
  const int size = static_cast<int>(words) + 2;
  const std::string rows = std::string(list.summary_query) + " WHERE " + column(list, "id") +
                           " IN (SELECT id FROM page)";
  if (words == 0) {
    return "WITH page AS MATERIALIZED (SELECT " + column(list, "id") + from(list) +
           " JOIN patients p ON p.id = " + column(list, "patient_id") + " WHERE " + filter(list) +
           order(list) + page(size) + ") " + rows + order(list);
  }
  return found(list, words) +
         ", page AS MATERIALIZED (SELECT id, COUNT(*) OVER () AS total FROM found ORDER BY date "
         "DESC, id DESC" +
         page(size) + ") SELECT q.*, (SELECT total FROM page LIMIT 1) AS total FROM (" + rows +
         ") q ORDER BY q.date DESC, q.id DESC";
}

}  // namespace velmora
