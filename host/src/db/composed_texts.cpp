/*
 * Rewrites each searched table's text columns into their searched_text form. Every row is read
 * first and the values that would change are collected. Then one UPDATE per column writes them
 * back by id. The reading statement lives in its own block, which ends before the first update
 * runs.
 */
#include "db/composed_texts.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/search_keys.h"
#include "db/statement.h"
#include "db/text_rules.h"

namespace velmora {
namespace {

// The names are the program's own constants, never outside input.
std::string select_sql(const SearchedTable& t) {
  // Column 0 is the id and the searched columns follow, so the column at index i is read at
  // position i + 1.
  std::string sql = "SELECT id";
  for (std::string_view c : t.columns) sql += ", " + std::string(c);
  return sql + " FROM " + std::string(t.table);
}

std::string update_sql(const SearchedTable& t, std::string_view column) {
  return "UPDATE " + std::string(t.table) + " SET " + std::string(column) +
         " = ?1 WHERE id = ?2";
}

struct Change {
  int64_t id;
  size_t column;
  std::string composed;
};

Result<void> compose_table(sqlite3* conn, const SearchedTable& t) {
  std::vector<Change> changes;
  {
    auto rows = Statement::prepare(conn, select_sql(t));
    if (!rows) return std::unexpected(rows.error());
    for (;;) {
      auto row = rows->step();
      if (!row) return std::unexpected(row.error());
      if (!*row) break;
      for (size_t i = 0; i < t.columns.size(); ++i) {
        const int column = static_cast<int>(i) + 1;
        // Only TEXT values are considered; NULLs, numbers and blobs are left as stored.
        if (sqlite3_column_type(rows->raw(), column) != SQLITE_TEXT) continue;
        std::string stored = rows->text(column);
        std::string composed = searched_text(stored);
        // Only a value whose bytes change is recorded; a text already in composed form adds no
        // change and no update.
        if (composed != stored) changes.push_back({rows->int64(0), i, std::move(composed)});
      }
    }
  }
  // One UPDATE per column, prepared when its first change comes.
  std::vector<std::optional<Statement>> updates(t.columns.size());
  for (const Change& change : changes) {
    std::optional<Statement>& update = updates[change.column];
    if (!update) {
      auto prepared = Statement::prepare(conn, update_sql(t, t.columns[change.column]));
      if (!prepared) return std::unexpected(prepared.error());
      update.emplace(std::move(*prepared));
    }
    // The same prepared statement serves every change of its column, so it is reset before each
    // new binding.
    update->reset();
    update->bind(1, change.composed).bind(2, change.id);
    // The first failed update stops the rewrite; updates already made stay unless the caller's
    // transaction is rolled back.
    if (auto done = update->run(); !done) return done;
  }
  return {};
}

}  // namespace

Result<void> compose_stored_texts(sqlite3* conn) {
  for (const SearchedTable& t : kSearchedTables) {
    if (auto done = compose_table(conn, t); !done) return done;
  }
  return {};
}

}  // namespace velmora
