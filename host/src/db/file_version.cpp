#include "db/file_version.h"

#include "db/statement.h"

namespace velmora {

Result<int64_t> data_version(const DbLock& lock) {
  auto version = Statement::prepare(lock.conn(), "PRAGMA data_version");
  if (!version) return std::unexpected(version.error());
  return version->first_integer();
}

Result<FileVersion> file_version(const DbLock& lock) {
  auto others = data_version(lock);
  if (!others) return std::unexpected(others.error());
  return FileVersion{*others, sqlite3_total_changes64(lock.conn())};
}

}  // namespace velmora
