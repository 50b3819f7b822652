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
#include <string>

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

}  // namespace velmora
