#include "db/composed_texts.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/helpers.h"
#include "db/statement.h"

namespace velmora {
namespace {

struct SearchedColumns {
  const char* table;
  std::vector<const char*> columns;
};

const SearchedColumns kSearched[] = {
    {"patients", {"first_name", "last_name", "phone", "clinical_record"}},
    {"medications", {"code", "name", "dci"}},
    {"certificates", {"reason"}},
};

// The names are the program's own constants above, never outside input.
std::string select_sql(const SearchedColumns& t) {
  std::string sql = "SELECT id";
  for (const char* c : t.columns) sql += std::string(", ") + c;
  return sql + " FROM " + t.table;
}

std::string update_sql(const SearchedColumns& t, const char* column) {
  return std::string("UPDATE ") + t.table + " SET " + column + " = ?1 WHERE id = ?2";
}

struct Change {
  int64_t id;
  size_t column;
  std::string composed;
};

Result<void> compose_table(sqlite3* conn, const SearchedColumns& t) {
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
        if (sqlite3_column_type(rows->raw(), column) != SQLITE_TEXT) continue;
        std::string stored = rows->text(column);
        std::string composed = searched_text(stored);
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
    update->reset();
    update->bind(1, change.composed).bind(2, change.id);
    if (auto done = update->run(); !done) return done;
  }
  return {};
}

}  // namespace

Result<void> compose_stored_texts(sqlite3* conn) {
  for (const SearchedColumns& t : kSearched) {
    if (auto done = compose_table(conn, t); !done) return done;
  }
  return {};
}

}  // namespace velmora
