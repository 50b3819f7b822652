/*
 * Builds the SQL pieces that keep each searched column's `_key` copy equal to search_fold of its
 * text, and the WHERE conditions that match search words against those keys. Writers splice
 * key_columns, key_values, key_assignments or kept_key_assignments into their own INSERT and
 * UPDATE text. Those statements call search_key, so register_search_key must run on a connection
 * before they are prepared. fold_stored_texts refolds whole tables through the same function.
 * every_word and any_word number one condition per word, which the caller fills from
 * word_patterns.
 */
#include "db/search_keys.h"

#include <string>

#include "db/statement.h"
#include "db/text_rules.h"
#include "lib/search_fold.h"

namespace velmora {
namespace {

// Example: "phone" gives "phone_key".
std::string key_of(std::string_view column) { return std::string(column) + "_key"; }

// Runs `piece` on each column and prefixes every result with ", ", so an empty span gives "" and
// the result can follow a caller's first item directly. Example: key_columns({"code", "name"})
// gives ", code_key, name_key".
template <class Piece>
std::string each_column(SearchedColumns columns, Piece piece) {
  std::string sql;
  for (std::string_view c : columns) sql += ", " + piece(std::string(c));
  return sql;
}

// The function behind search_key(text). A NULL argument gives NULL, so the key of a NULL text is
// NULL too.
void fold_value(sqlite3_context* context, int, sqlite3_value** values) {
  if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
    sqlite3_result_null(context);
    return;
  }
  // A null pointer from a non-NULL value means SQLite could not convert it to text, which it
  // reports as out of memory.
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
  if (!text) {
    sqlite3_result_error_nomem(context);
    return;
  }
  // The byte count is read after sqlite3_value_text, so it is the length of the UTF-8 text just
  // obtained. Giving it explicitly keeps any embedded NUL bytes.
  const std::string folded =
      search_fold(std::string_view(text, static_cast<size_t>(sqlite3_value_bytes(values[0]))));
  // SQLITE_TRANSIENT makes SQLite copy `folded` before this local string is destroyed.
  sqlite3_result_text64(context, folded.data(), folded.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

}  // namespace

std::string key_columns(SearchedColumns columns) {
  return each_column(columns, [](const std::string& c) { return key_of(c); });
}

std::string key_values(SearchedColumns columns) {
  return each_column(columns, [](const std::string& c) { return "search_key(:" + c + ")"; });
}

std::string key_assignments(SearchedColumns columns) {
  return each_column(columns,
                     [](const std::string& c) { return key_of(c) + " = search_key(:" + c + ")"; });
}

// COALESCE falls back to the row's current text when the parameter is NULL, so the key is folded
// from whichever text the row will hold.
std::string kept_key_assignments(SearchedColumns columns) {
  return each_column(columns, [](const std::string& c) {
    return key_of(c) + " = search_key(COALESCE(:" + c + ", " + c + "))";
  });
}

// SQLITE_DETERMINISTIC tells SQLite that equal arguments give equal results, which allows it to be
// used where SQLite requires such functions.
Result<void> register_search_key(sqlite3* conn) {
  const int rc = sqlite3_create_function_v2(conn, "search_key", 1,
                                            SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                            fold_value, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(db_error(conn));
  return {};
}

Result<void> fold_stored_texts(sqlite3* conn) {
  for (const SearchedTable& t : kSearchedTables) {
    // The names are the program's own constants, never outside input. Only
    // the rows whose keys change are written.
    std::string set;
    // `changed` uses IS NOT rather than <>, so a NULL key against a non-NULL fold still counts as
    // changed. Example for {"code", "name"}: SET code_key = search_key(code), name_key =
    // search_key(name) WHERE code_key IS NOT search_key(code) OR name_key IS NOT search_key(name).
    std::string changed;
    for (std::string_view c : t.columns) {
      const std::string folded = "search_key(" + std::string(c) + ")";
      if (!set.empty()) {
        set += ", ";
        changed += " OR ";
      }
      set += key_of(c) + " = " + folded;
      changed += key_of(c) + " IS NOT " + folded;
    }
    const std::string sql = "UPDATE " + std::string(t.table) + " SET " + set + " WHERE " + changed;
    if (auto done = exec_batch(conn, sql.c_str()); !done) return done;
  }
  return {};
}

std::vector<std::string> word_patterns(std::string_view query) {
  std::vector<std::string> patterns;
  for (const std::string& word : search_words(search_text(query))) {
    patterns.push_back(like_pattern(word));
  }
  return patterns;
}

// The views point into `texts`, which must outlive every use of them, for example a bind_borrowed
// until the statement's last step.
std::vector<std::string_view> views(const std::vector<std::string>& texts) {
  return std::vector<std::string_view>(texts.begin(), texts.end());
}

std::string parameter(int n) { return "?" + std::to_string(n); }

namespace {

// Each word's condition is wrapped in parentheses, so an OR inside `one_word` stays grouped under
// the AND or OR joiner. Example: ("k LIKE ?W", 2, 2, " AND ") gives "(k LIKE ?2) AND (k LIKE ?3)".
std::string each_word(std::string_view one_word, int first, size_t words, const char* joiner) {
  std::string sql;
  for (size_t i = 0; i < words; ++i) {
    if (i > 0) sql += joiner;
    sql += "(" + each_word_text(one_word, first + static_cast<int>(i)) + ")";
  }
  return sql;
}

}  // namespace

std::string each_word_text(std::string_view one_word, int n) {
  const std::string name = parameter(n);
  std::string sql;
  // Scans left to right and copies every byte except the "?W" pairs. Example: ("name_key LIKE ?W",
  // 4) gives "name_key LIKE ?4".
  for (size_t pos = 0; pos < one_word.size();) {
    if (one_word.substr(pos).starts_with("?W")) {
      sql += name;
      pos += 2;
    } else {
      sql.push_back(one_word[pos++]);
    }
  }
  return sql;
}

std::string every_word(std::string_view one_word, int first, size_t words) {
  // With no words, "1" keeps an AND of conditions true and "0" keeps an OR false, so the caller's
  // WHERE clause stays well formed.
  return words == 0 ? "1" : each_word(one_word, first, words, " AND ");
}

std::string any_word(std::string_view one_word, int first, size_t words) {
  return words == 0 ? "0" : each_word(one_word, first, words, " OR ");
}

}  // namespace velmora
