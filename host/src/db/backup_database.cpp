/*
 * Takes the database lock and backs up into the state's backups folder with the standard prefix,
 * answering the new file's path or the failure.
 */
#include "db/backup.h"
#include "db/data_commands.h"

namespace velmora {

Result<std::string> backup_database(DbState& db) {
  DbLock lock = lock_db(db);
  return create_backup(lock.conn(), db.backup_dir, kBackupPrefix);
}

}  // namespace velmora
