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
  const char* beside_number;  // the same in its own texts but the number, or nullptr
  std::string_view series;    // db/document_number.h: the word that begins every number
  const char* filter_column;  // "status"
  const char* summary_query;  // db/document_summaries.h
};

// The words of a search as the statements bind them, from ?3 on: the words'
// patterns, then the start of each word that begins as the numbers do.
// Every number is the series' word followed by digits and hyphens, so such a
// word can only be held at a number's start: a range of the numbers' index
// finds it, where a pattern would read the whole index.
struct DocumentWords {
  std::vector<std::string> patterns;
  std::vector<int> number_start;  // per word, the parameter of its start, or 0
  std::vector<std::string> starts;
  size_t longest = 0;  // the longest word, the likeliest to be rare

  size_t size() const { return patterns.size(); }
};

DocumentWords document_words(std::string_view query, std::string_view series);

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
// array, then the words (DocumentWords), then, for a page, its size and its
// start; `linked` as above.
std::string matching_patients_count_sql(const DocumentList& list);
std::string other_matches_count_sql(const DocumentList& list, const DocumentWords& words,
                                    bool linked);
std::string document_page_sql(const DocumentList& list, const DocumentWords& words,
                              DocumentPage how, bool linked);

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
  const DocumentWords words = document_words(query, list.series);
  const int64_t size = page_limit(limit, 20, 100);
  const int64_t start = page_offset(offset);
  DbLock lock = lock_db(db);
  // One snapshot for what is known of the links, the patients, the count and
  // the page: the file is shared with any other program that opens it.
  auto snapshot = Transaction::begin(lock.conn());
  if (!snapshot) return std::unexpected(snapshot.error());
  auto linked = every_document_has_its_patient(lock, list.table);
  if (!linked) return std::unexpected(linked.error());
  if (words.size() == 0) {
    const bool filtered = !filter_value.empty();
    PageTexts filter;
    if (filtered) filter.push_back(filter_value);
    return read_list_page<Rec>(lock, document_count_sql(list, filtered, *linked),
                               every_document_page_sql(list, filtered, *linked), size, start,
                               filter);
  }
  auto patients = patient_ids(lock, patients_holding_every_word_sql(words.size()),
                              views(words.patterns));
  if (!patients) return std::unexpected(patients.error());
  PageTexts texts{filter_value, *patients};
  for (const std::string& p : words.patterns) texts.push_back(p);
  for (const std::string& s : words.starts) texts.push_back(s);
  auto of_patients =
      count_matches(lock, matching_patients_count_sql(list), {filter_value, *patients});
  if (!of_patients) return std::unexpected(of_patients.error());
  const std::string others = other_matches_count_sql(list, words, *linked);
  if (*of_patients <= kWalkedFrom) {
    auto sorted = read_counted_page<Rec>(
        lock, others, document_page_sql(list, words, DocumentPage::kSorted, *linked), size, start,
        texts);
    // A page past the last match counted only the other matches.
    if (sorted && sorted->items.empty() && start > 0) sorted->total += *of_patients;
    return sorted;
  }
  auto other = count_matches(lock, others, texts);
  if (!other) return std::unexpected(other.error());
  auto rows = prepare_page(lock, document_page_sql(list, words, DocumentPage::kWalked, *linked),
                           texts, {}, size, start);
  if (!rows) return std::unexpected(rows.error());
  auto items = read_all<Rec>(*rows);
  if (!items) return std::unexpected(items.error());
  return ListPage<Rec>{std::move(*items), *of_patients + *other};
}

}  // namespace velmora
