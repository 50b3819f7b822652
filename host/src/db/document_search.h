// The prescriptions' and the certificates' lists: every document, or those of
// which each word of a search is in the document's own searched texts or in
// its patient's names or phone, with a filter on one column (the status, the
// kind), newest date first, then the greater id.
//
// A search finds its patients once, for its count and its page: those that
// hold every word. Their documents are counted from the index by patient;
// the other matches are documents whose own texts hold some word, tested
// word by word. When the patients' documents are few, the page sorts the
// matches; when they are many, it walks the documents newest first and
// stops once the page is filled, as the list without a search does. Only the
// page's rows are read whole, and without a search the count reads an index,
// not the documents.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_state.h"
#include "db/document_links.h"
#include "db/list_page.h"
#include "db/search_keys.h"
#include "db/statement.h"

namespace velmora {

struct DocumentList {
  const char* table;          // "prescriptions"
  const char* alias;          // as the summary query names it: "r"
  const char* own_word;       // a word ?W in the document's own texts
  const char* filter_column;  // "status"
  const char* summary_query;  // db/document_summaries.h
};

// How a search's page is read: the matches sorted (the rows carry the number
// of all the matches in a column named total), or the documents walked newest
// first until the page is filled.
enum class DocumentPage { kSorted, kWalked };

// Without a search: the count and the page of every document, or, when
// `filtered`, of those whose filter column is ?1, the page's size and start
// following. `linked` when every document is known to have its patient
// (db/document_links.h): no patient is then looked up, since a document
// without one is neither listed nor counted.
std::string document_count_sql(const DocumentList& list, bool filtered, bool linked);
std::string every_document_page_sql(const DocumentList& list, bool filtered, bool linked);

// The statements of a search, with ?1 = the filter's value ('' lets every
// row through), ?2 = the ids of the patients that hold every word, as a JSON
// array, ?3 ... ?n+2 = the words' patterns (db/search_keys.h), then, for a
// page, its size and its start; `longest` is the parameter of the longest
// word.
std::string matching_patients_count_sql(const DocumentList& list);
std::string other_matches_count_sql(const DocumentList& list, size_t words, int longest);
std::string document_page_sql(const DocumentList& list, size_t words, DocumentPage how,
                              int longest = 0);

// The parameter of the longest of the words' patterns, ?3 being the first.
int longest_word(const std::vector<std::string>& patterns);

// The statement that gives the ids of the patients that hold every word
// (?1 ... ?n).
std::string patients_holding_every_word_sql(size_t words);

// The patients of `patient_sql` as a JSON array of ids.
Result<std::string> patient_ids(const DbLock& lock, const std::string& patient_sql,
                                const PageTexts& words);

// Beyond this many documents of matching patients, a page walks the documents.
inline constexpr int64_t kWalkedFrom = 2000;

// One page of the list for a search box's text and the filter's value, read
// by Rec::from_row, with the number of all the matches. 20 rows when `limit`
// is absent, else 1 to 100.
template <class Rec>
Result<ListPage<Rec>> list_documents(DbState& db, const DocumentList& list, std::string_view query,
                                     std::string_view filter_value, std::optional<int64_t> limit,
                                     std::optional<int64_t> offset) {
  const std::vector<std::string> patterns = word_patterns(query);
  const size_t words = patterns.size();
  const int64_t size = page_limit(limit, 20, 100);
  const int64_t start = page_offset(offset);
  DbLock lock = lock_db(db);
  if (words == 0) {
    auto linked = every_document_has_its_patient(lock, list.table);
    if (!linked) return std::unexpected(linked.error());
    const bool filtered = !filter_value.empty();
    PageTexts filter;
    if (filtered) filter.push_back(filter_value);
    return read_list_page<Rec>(lock, document_count_sql(list, filtered, *linked),
                               every_document_page_sql(list, filtered, *linked), size, start,
                               filter);
  }
  // One snapshot for the patients, the count and the page: the file is shared
  // with any other program that opens it.
  auto snapshot = Transaction::begin(lock.conn());
  if (!snapshot) return std::unexpected(snapshot.error());
  auto patients = patient_ids(lock, patients_holding_every_word_sql(words), views(patterns));
  if (!patients) return std::unexpected(patients.error());
  PageTexts texts{filter_value, *patients};
  for (const std::string& p : patterns) texts.push_back(p);
  const int longest = longest_word(patterns);
  auto of_patients =
      count_matches(lock, matching_patients_count_sql(list), {filter_value, *patients});
  if (!of_patients) return std::unexpected(of_patients.error());
  const std::string others = other_matches_count_sql(list, words, longest);
  if (*of_patients <= kWalkedFrom) {
    auto sorted = read_counted_page<Rec>(
        lock, others, document_page_sql(list, words, DocumentPage::kSorted, longest), size, start,
        texts);
    // A page past the last match counted only the other matches.
    if (sorted && sorted->items.empty() && start > 0) sorted->total += *of_patients;
    return sorted;
  }
  auto other = count_matches(lock, others, texts);
  if (!other) return std::unexpected(other.error());
  auto rows = prepare_page(lock, document_page_sql(list, words, DocumentPage::kWalked), texts, {},
                           size, start);
  if (!rows) return std::unexpected(rows.error());
  auto items = read_all<Rec>(*rows);
  if (!items) return std::unexpected(items.error());
  return ListPage<Rec>{std::move(*items), *of_patients + *other};
}

}  // namespace velmora
