// The statements of the prescriptions' and the certificates' lists: every
// document, or those of which each word of a search is in the document's own
// searched texts or in its patient's names or phone, with a filter on one
// column (the status, the kind), newest date first, then the greater id.
//
// A search finds its matches once, for its count and its page: for each
// word, the documents of the patients that hold it (through the index by
// patient) and the documents whose own texts hold it; the matches are the
// documents found for every word. Only the page's rows are read whole, so a
// search with few matches reads few documents. Without a search, the count
// reads an index, not the documents.
//
// Parameters: ?1 = the filter's value ('' lets every row through), ?2 ...
// ?n+1 = the words' patterns (db/search_keys.h), then the page size and the
// start. With words, the page's rows carry the count of all the matches in
// a column named total (read_counted_page, db/list_page.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_state.h"
#include "db/list_page.h"
#include "db/search_keys.h"

namespace velmora {

struct DocumentList {
  const char* table;          // "prescriptions"
  const char* alias;          // as the summary query names it: "r"
  const char* own_word;       // a word ?W in the document's own texts
  const char* filter_column;  // "status"
  const char* summary_query;  // db/records.h
};

std::string document_count_sql(const DocumentList& list, size_t words);
std::string document_page_sql(const DocumentList& list, size_t words);

// One page of the list for a search box's text and the filter's value, read
// by Rec::from_row, with the number of all the matches. 20 rows when `limit`
// is absent, else 1 to 100.
template <class Rec>
Result<ListPage<Rec>> list_documents(DbState& db, const DocumentList& list, std::string_view query,
                                     std::string_view filter_value, std::optional<int64_t> limit,
                                     std::optional<int64_t> offset) {
  const std::vector<std::string> patterns = word_patterns(query);
  PageTexts texts{filter_value};
  for (const std::string& p : patterns) texts.push_back(p);
  DbLock lock = lock_db(db);
  const std::string count = document_count_sql(list, patterns.size());
  const std::string page = document_page_sql(list, patterns.size());
  const int64_t size = page_limit(limit, 20, 100);
  if (patterns.empty()) return read_list_page<Rec>(lock, count, page, size, page_offset(offset), texts);
  return read_counted_page<Rec>(lock, count, page, size, page_offset(offset), texts);
}

}  // namespace velmora
