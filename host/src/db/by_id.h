// Statements keyed by one row id, bound as ?1: reading that row or the rows
// that belong to it, and running a change on it.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "db/row_reader.h"
#include "db/statement.h"
#include "lib/command_error.h"

namespace velmora {

// The first row of `select` read by Rec::from_row (as read_all reads it),
// absent when there is none, or the database's or the reader's text.
template <class Rec>
Result<std::optional<Rec>> read_by_id(sqlite3* conn, std::string_view select, int64_t id) {
  auto stmt = Statement::prepare(conn, select);
  if (!stmt) return std::unexpected(stmt.error());
  stmt->bind(1, id);
  auto row = stmt->step();
  if (!row) return std::unexpected(row.error());
  if (!*row) return std::optional<Rec>();
  Result<Rec> rec = Rec::from_row(*stmt);
  if (!rec) return std::unexpected(rec.error());
  return std::optional<Rec>(std::move(*rec));
}

// Every row of `select`, as read_all reads them.
template <class Rec>
Result<std::vector<Rec>> read_all_by_id(sqlite3* conn, std::string_view select, int64_t id) {
  auto stmt = Statement::prepare(conn, select);
  if (!stmt) return std::unexpected(stmt.error());
  stmt->bind(1, id);
  return read_all<Rec>(*stmt);
}

// Runs `sql`, a statement that gives no rows.
Result<void> run_by_id(sqlite3* conn, std::string_view sql, int64_t id);

}  // namespace velmora
