/*
 * Prepares sql, binds id as ?1 and runs it; a failure to prepare or to run comes back as the
 * database's error.
 */
#include "db/by_id.h"

namespace velmora {

Result<void> run_by_id(sqlite3* conn, std::string_view sql, int64_t id) {
  auto stmt = Statement::prepare(conn, sql);
  if (!stmt) return std::unexpected(stmt.error());
  stmt->bind(1, id);
  return stmt->run();
}

}  // namespace velmora
