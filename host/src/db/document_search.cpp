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

// The candidates, then the condition that only they are tested against.
std::string found(const DocumentList& list, size_t words) {
  return "WITH found AS MATERIALIZED (SELECT " + column(list, "id") + from(list) + " WHERE " +
         column(list, "patient_id") + " IN (SELECT p.id FROM patients p WHERE " +
         any_word(kPatientHasWord, 2, words) + ") UNION SELECT " + column(list, "id") +
         from(list) + " WHERE " + any_word(list.own_word, 2, words) + ") ";
}

std::string searched(const DocumentList& list, size_t words) {
  const std::string word = "(" + std::string(list.own_word) + ") OR (" + kPatientHasWord + ")";
  return " WHERE " + column(list, "id") + " IN (SELECT id FROM found) AND " +
         every_word(word, 2, words) + " AND " + filter(list);
}

std::string order_and_page(const DocumentList& list, size_t words) {
  const int size = static_cast<int>(words) + 2;
  return " ORDER BY " + column(list, "date") + " DESC, " + column(list, "id") + " DESC LIMIT " +
         parameter(size) + " OFFSET " + parameter(size + 1);
}

}  // namespace

std::string document_count_sql(const DocumentList& list, size_t words) {
  if (words == 0) {
    // A document counts only with its patient there, as in the page's join;
    // the unary + keeps the patients' ids one set, built once.
    return "SELECT COUNT(*)" + from(list) + " WHERE " + filter(list) + " AND +" +
           column(list, "patient_id") + " IN (SELECT id FROM patients)";
  }
  return found(list, words) + "SELECT COUNT(*)" + from(list) + " JOIN patients p ON p.id = " +
         column(list, "patient_id") + searched(list, words);
}

std::string document_page_sql(const DocumentList& list, size_t words) {
  if (words == 0) {
    return std::string(list.summary_query) + " WHERE " + filter(list) +
           order_and_page(list, words);
  }
  return found(list, words) + list.summary_query + searched(list, words) +
         order_and_page(list, words);
}

}  // namespace velmora
