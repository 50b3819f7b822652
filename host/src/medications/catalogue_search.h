// A search of the medication catalogue, matched in memory.
//
// The picker searches the catalogue at every key typed, and a pass of SQLite
// over a few thousand rows with three LIKE tests each costs milliseconds; the
// catalogue's searched keys are small, so they are read once and kept,
// and read again only once the file has changed (db/file_version.h).
//
// The rows found and their order are exactly those of the statement
//   WHERE <each word in name_key, dci_key or code_key> AND (category = '' OR ...)
//   ORDER BY CASE WHEN code = <query> THEN 0 WHEN name_key LIKE '<folded query>%'
//   THEN 1 WHEN dci_key LIKE '<folded query>%' THEN 2 ELSE 3 END,
//   name COLLATE NOCASE, id
// with LIKE's own rules: a NULL key matches nothing, and ASCII letters match
// without regard to case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_state.h"
#include "db/file_version.h"
#include "lib/command_error.h"

namespace velmora {

struct CatalogueKeys {
  struct Entry {
    int64_t id = 0;
    std::string code;
    std::string name;
    std::string category;
    // ASCII letters in lower case; absent where the key is NULL.
    std::optional<std::string> name_key, dci_key, code_key;
  };
  FileVersion version;
  std::vector<Entry> entries;  // in id order
};

struct CatalogueMatches {
  std::vector<int64_t> page;  // the ids of the page asked for, in order
  int64_t total = 0;          // the number of all the matches
};

// The matches of the words of `query` (search_words of search_text) in
// `category` ('' for every one), from `offset`, at most `limit`. Call inside
// a transaction, so that the keys and the rows read after are of one
// snapshot.
Result<CatalogueMatches> search_catalogue(const DbLock& lock, std::string_view query,
                                          std::string_view category, int64_t limit,
                                          int64_t offset);

}  // namespace velmora
