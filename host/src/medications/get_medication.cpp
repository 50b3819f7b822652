/*
 * Reads one medication by id while holding the database lock.
 */
#include "medications/medication_commands.h"

namespace velmora {

Result<Medication> get_medication(DbState& db, int64_t id) {
  DbLock lock = lock_db(db);
  return read_medication(lock.conn(), id);
}

}  // namespace velmora
