/*
 * Wraps SQLite's C calls so that failures come back as Result values carrying the database's text.
 * A Statement owns one prepared statement and is moved, not copied. Its expected use runs prepare,
 * then binds, then step or run, then reset before the next row. Bind failures are held in
 * bind_error_ until the next step reports them. A Transaction issues ROLLBACK from its destructor
 * unless commit succeeded, so an early return from a caller abandons its writes.
 */
#include "db/statement.h"

#include <cstdio>
#include <cstdlib>

#include "db/failure_text.h"

namespace velmora {

// Reads the connection's last error code, message and OS errno, so it must be called before any
// other call on `conn` replaces them.
std::string db_error(sqlite3* conn) {
  return database_failure_text(sqlite3_extended_errcode(conn), sqlite3_errmsg(conn),
                               sqlite3_system_errno(conn));
}

Result<void> exec_batch(sqlite3* conn, const char* sql) {
  char* message = nullptr;
  // sqlite3_exec allocates `message` itself. It is freed with sqlite3_free once copied into
  // `text`, and when there is none the connection's own error text is used instead.
  if (const int rc = sqlite3_exec(conn, sql, nullptr, nullptr, &message); rc != SQLITE_OK) {
    std::string text =
        message ? database_failure_text(rc, message, sqlite3_system_errno(conn)) : db_error(conn);
    sqlite3_free(message);
    return fail(std::move(text));
  }
  return {};
}

Result<Statement> Statement::prepare(sqlite3* conn, std::string_view sql) {
  sqlite3_stmt* stmt = nullptr;
  // The explicit length means `sql` need not end with a NUL. The tail pointer is dropped, so any
  // text after the first statement is ignored.
  if (sqlite3_prepare_v2(conn, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) !=
      SQLITE_OK) {
    sqlite3_finalize(stmt);
    return fail(db_error(conn));
  }
  return Statement(conn, stmt);
}

// The source keeps its connection but loses its statement, so its destructor finalizes nothing.
Statement::Statement(Statement&& other) noexcept
    : conn_(other.conn_), stmt_(other.stmt_), bind_error_(other.bind_error_) {
  other.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    // The statement already held is finalized before being replaced, and the self-check keeps a
    // self-move from finalizing the statement it would keep.
    sqlite3_finalize(stmt_);
    conn_ = other.conn_;
    stmt_ = other.stmt_;
    bind_error_ = other.bind_error_;
    other.stmt_ = nullptr;
  }
  return *this;
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

int Statement::parameter(const char* name) const {
  const int index = sqlite3_bind_parameter_index(stmt_, name);
  // SQLite returns index 0 for an unknown name. The name must include its prefix as written in the
  // SQL, for example ":code".
  if (index == 0) {
    std::fprintf(stderr, "velmora: no SQL parameter %s\n", name);
    std::abort();
  }
  return index;
}

Statement& Statement::bind(int index, int64_t value) {
  const int rc = sqlite3_bind_int64(stmt_, index, value);
  // Only the first failure is kept, so the error reported by step is the earliest one in the row.
  // An index out of range, for example, gives SQLITE_RANGE.
  if (rc != SQLITE_OK && bind_error_ == SQLITE_OK) bind_error_ = rc;
  return *this;
}

Statement& Statement::bind(int index, double value) {
  const int rc = sqlite3_bind_double(stmt_, index, value);
  if (rc != SQLITE_OK && bind_error_ == SQLITE_OK) bind_error_ = rc;
  return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's buffer may go away right after
  // this call.
  const int rc = sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT,
                                     SQLITE_UTF8);
  if (rc != SQLITE_OK && bind_error_ == SQLITE_OK) bind_error_ = rc;
  return *this;
}

Statement& Statement::bind_borrowed(int index, std::string_view value) {
  const int rc =
      sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (rc != SQLITE_OK && bind_error_ == SQLITE_OK) bind_error_ = rc;
  return *this;
}

Statement& Statement::bind(int index, const std::optional<std::string>& value) {
  return value ? bind(index, std::string_view(*value)) : bind_null(index);
}

Statement& Statement::bind_null(int index) {
  const int rc = sqlite3_bind_null(stmt_, index);
  if (rc != SQLITE_OK && bind_error_ == SQLITE_OK) bind_error_ = rc;
  return *this;
}

Result<bool> Statement::step() {
  // A row with a failed bind is never stepped. The text comes from the code itself, through
  // sqlite3_errstr, and every step keeps failing until reset clears the code.
  if (bind_error_ != SQLITE_OK) {
    return fail(database_failure_text(bind_error_, sqlite3_errstr(bind_error_)));
  }
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  return fail(db_error(conn_));
}

Result<void> Statement::run() {
  for (;;) {
    auto more = step();
    if (!more) return std::unexpected(more.error());
    // Rows a statement returns are stepped past and discarded.
    if (!*more) return {};
  }
}

Result<int64_t> Statement::first_integer() {
  auto row = step();
  if (!row) return std::unexpected(row.error());
  return *row ? int64(0) : 0;
}

void Statement::reset() {
  sqlite3_reset(stmt_);
  // Clearing the bindings after the reset makes every parameter NULL again, and clearing
  // bind_error_ keeps one bad row from failing the rows bound after it.
  sqlite3_clear_bindings(stmt_);
  bind_error_ = SQLITE_OK;
}

int64_t Statement::int64(int column) const { return sqlite3_column_int64(stmt_, column); }

double Statement::real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string Statement::text(int column) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  // A NULL column gives an empty string; optional_text is the reader that tells NULL apart.
  if (!p) return std::string();
  // The byte count is taken after sqlite3_column_text, so it measures the UTF-8 text just
  // returned.
  return std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::optional<std::string> Statement::optional_text(int column) const {
  if (is_null(column)) return std::nullopt;
  return text(column);
}

bool Statement::is_null(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

int Statement::column(std::string_view name) const {
  const int n = sqlite3_column_count(stmt_);
  for (int i = 0; i < n; ++i) {
    // The comparison is exact and case-sensitive, and with duplicate names the first column wins.
    if (name == sqlite3_column_name(stmt_, i)) return i;
  }
  return -1;
}

Result<Transaction> Transaction::begin(sqlite3* conn, const char* begin) {
  if (auto r = exec_batch(conn, begin); !r) return std::unexpected(r.error());
  return Transaction(conn);
}

Transaction::Transaction(Transaction&& other) noexcept : conn_(other.conn_) {
  other.conn_ = nullptr;
}

Transaction::~Transaction() {
  // The ROLLBACK result is ignored, since a destructor has no way to report it.
  if (conn_) sqlite3_exec(conn_, "ROLLBACK", nullptr, nullptr, nullptr);
}

Result<void> Transaction::commit() {
  auto r = exec_batch(conn_, "COMMIT");
  // Only a successful COMMIT clears conn_, so after a failed COMMIT the destructor still rolls
  // back.
  if (r) conn_ = nullptr;
  return r;
}

}  // namespace velmora
