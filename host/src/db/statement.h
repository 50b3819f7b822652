// A thin owner of one prepared SQLite statement, with failures as values.
//
// Bind errors are kept and reported by the next step, so call sites bind in a
// row and check once. A bound text is copied unless it is bound borrowed, which
// spares the copies to a writer that binds texts by the hundred thousand, each
// living past its row's step. Column reads by index are cheap; `column` finds
// an index by name for rows that are read by column name.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lib/command_error.h"

namespace velmora {

// The text of the connection's last failure: SQLite's own message
// (sqlite3_errmsg), or the French text of a common failure (failure_text.h).
std::string db_error(sqlite3* conn);

// Runs statements separated by semicolons, none with parameters, inside the
// open transaction if there is one; the first failure stops the batch.
Result<void> exec_batch(sqlite3* conn, const char* sql);

class Statement {
 public:
  // The first statement of `sql`, or the database's error text.
  static Result<Statement> prepare(sqlite3* conn, std::string_view sql);

  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  ~Statement();

  // Parameters are numbered from 1, as ?1, ?2 ... in the SQL text.
  Statement& bind(int index, int64_t value);
  Statement& bind(int index, double value);
  Statement& bind(int index, std::string_view value);
  Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
  Statement& bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
  Statement& bind(int index, const std::optional<std::string>& value);  // absent binds NULL
  Statement& bind_null(int index);
  // Binds `value` without SQLite copying it: the text must stay as it is through
  // the next step, and every later one until the parameter is bound again or
  // the statement reset.
  Statement& bind_borrowed(int index, std::string_view value);

  // Where a statement names a record's fields, its parameters carry their
  // names (":first_name"), so that no list of numbers has to be kept in step.
  // A name the SQL text lacks is a fault of the program and aborts.
  int parameter(const char* name) const;
  template <class T>
  Statement& bind(const char* name, const T& value) {
    return bind(parameter(name), value);
  }

  // True when a row is ready, false when the statement is done.
  Result<bool> step();
  // Steps to the end, for statements that return no rows.
  Result<void> run();
  // Ready for another round of binds and steps, every parameter NULL again.
  void reset();
  // Steps once and gives the first column of the row as an integer, 0 when
  // there is no row: the answer of a COUNT, an EXISTS or a stored number.
  Result<int64_t> first_integer();

  int64_t int64(int column) const;
  double real(int column) const;
  std::string text(int column) const;
  std::optional<std::string> optional_text(int column) const;  // NULL gives absent
  bool is_null(int column) const;
  int column(std::string_view name) const;  // -1 when no such column

  // SQLite's own statement, for what this class does not offer.
  sqlite3_stmt* raw() const { return stmt_; }

 private:
  Statement(sqlite3* conn, sqlite3_stmt* stmt) : conn_(conn), stmt_(stmt) {}

  sqlite3* conn_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
  int bind_error_ = SQLITE_OK;
};

// BEGIN ... COMMIT with ROLLBACK unless committed.
class Transaction {
 public:
  // `begin` is "BEGIN", "BEGIN DEFERRED" or "BEGIN IMMEDIATE".
  static Result<Transaction> begin(sqlite3* conn, const char* begin = "BEGIN");
  Transaction(Transaction&& other) noexcept;
  Transaction& operator=(Transaction&&) = delete;
  ~Transaction();
  Result<void> commit();

 private:
  explicit Transaction(sqlite3* conn) : conn_(conn) {}
  sqlite3* conn_ = nullptr;  // null once committed or moved from
};

}  // namespace velmora
