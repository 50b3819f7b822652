// The folded keys stored beside the texts that the lists search, and the SQL
// that matches the words of a search against them.
//
// Each searched column `c` has a column `c_key` holding search_fold(c)
// (lib/search_fold.h), NULL where `c` is NULL. The keys are written with the
// texts, by the statements that write them, through the SQL function
// search_key(text) that register_search_key gives a connection; a plain
// reader of the file (the sqlite3 shell) reads them as ordinary columns.
#pragma once

#include <sqlite3.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/command_error.h"

namespace velmora {

inline constexpr std::string_view kPatientSearched[] = {"first_name", "last_name", "phone",
                                                        "clinical_record"};
inline constexpr std::string_view kMedicationSearched[] = {"code", "name", "dci"};
inline constexpr std::string_view kCertificateSearched[] = {"reason"};

struct SearchedTable {
  std::string_view table;
  std::span<const std::string_view> columns;
};

inline constexpr SearchedTable kSearchedTables[] = {
    {"patients", kPatientSearched},
    {"medications", kMedicationSearched},
    {"certificates", kCertificateSearched},
};

using SearchedColumns = std::span<const std::string_view>;

// Pieces of the writers' statements, each beginning with ", ": the key
// columns of an INSERT ("first_name_key, ..."), their values from the
// statement's own parameters ("search_key(:first_name), ..."), and the
// assignments of an UPDATE ("first_name_key = search_key(:first_name), ...").
std::string key_columns(SearchedColumns columns);
std::string key_values(SearchedColumns columns);
std::string key_assignments(SearchedColumns columns);

// The assignments of an UPDATE in which an absent (NULL) parameter keeps the
// stored text: "first_name_key = search_key(COALESCE(:first_name, first_name))".
std::string kept_key_assignments(SearchedColumns columns);

// Defines search_key(text) on the connection: deterministic, NULL for NULL.
Result<void> register_search_key(sqlite3* conn);

// Rewrites every key of kSearchedTables that differs from its text's,
// inside the caller's transaction; for files written before the keys existed.
Result<void> fold_stored_texts(sqlite3* conn);

// The condition that every word of a search holds: `one_word` with each "?W"
// replaced by the word's parameter, ?first, ?first + 1 ..., for `words`
// words, the conditions joined by AND. "1" when there is no word.
std::string every_word(std::string_view one_word, int first, size_t words);

// The LIKE patterns (ESCAPE '\') of the words of a search box's text, as
// search_text reads it and search_words splits it: each word found anywhere
// in a key.
std::vector<std::string> word_patterns(std::string_view query);

// Views of `texts`, to bind.
std::vector<std::string_view> views(const std::vector<std::string>& texts);

// The same with the conditions joined by OR: some word holds. "0" when
// there is no word.
std::string any_word(std::string_view one_word, int first, size_t words);

// `one_word` with each "?W" replaced by ?n.
std::string each_word_text(std::string_view one_word, int n);

// "?n".
std::string parameter(int n);

}  // namespace velmora
