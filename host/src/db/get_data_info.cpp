/*
 * Gathers the figures of the data page. Four row counts are read under the database lock. The
 * database and WAL file sizes, the paths and any backup folder problem are read after the lock is
 * released. to_json then writes the result with camelCase keys.
 */
#include "db/data_commands.h"

#include <sys/stat.h>

#include "db/backup.h"
#include "db/statement.h"

namespace velmora {
namespace {

constexpr const char* kCountMedications = "SELECT COUNT(*) FROM medications";
constexpr const char* kCountPatients = "SELECT COUNT(*) FROM patients";
constexpr const char* kCountPrescriptions = "SELECT COUNT(*) FROM prescriptions";
constexpr const char* kCountCertificates = "SELECT COUNT(*) FROM certificates";

Result<int64_t> count_rows(sqlite3* conn, const char* sql) {
  auto stmt = Statement::prepare(conn, sql);
  if (!stmt) return std::unexpected(stmt.error());
  return stmt->first_integer();
}

// 0 for a file whose attributes can't be read (absent, for instance).
uint64_t size_on_disk(const std::filesystem::path& path) {
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

}  // namespace

void to_json(Json& j, const DataInfo& info) {
  j = Json::object();
  j["dbPath"] = info.db_path;
  j["dbSize"] = info.db_size;
  j["backupDir"] = info.backup_dir;
  j["medicationCount"] = info.medication_count;
  j["patientCount"] = info.patient_count;
  j["prescriptionCount"] = info.prescription_count;
  j["certificateCount"] = info.certificate_count;
  // An absent problem writes null rather than leaving the key out.
  j["backupDirProblem"] = info.backup_dir_problem ? Json(*info.backup_dir_problem) : Json(nullptr);
}

Result<DataInfo> get_data_info(DbState& db) {
  DataInfo info;
  {
    DbLock lock = lock_db(db);
    // Each count writes straight into its field of info through a pointer. The first count that
    // fails returns its error at once, and the remaining counts stay unread.
    struct Count {
      const char* sql;
      int64_t* into;
    } counts[] = {{kCountMedications, &info.medication_count},
                  {kCountPatients, &info.patient_count},
                  {kCountPrescriptions, &info.prescription_count},
                  {kCountCertificates, &info.certificate_count}};
    for (const Count& c : counts) {
      auto n = count_rows(lock.conn(), c.sql);
      if (!n) return std::unexpected(n.error());
      *c.into = *n;
    }
  }
  // The sizes are read without the lock.
  std::filesystem::path wal = db.db_path;
  // For x.db this gives x.db-wal, the write-ahead log, whose size is added to the total. A missing
  // WAL adds 0.
  wal.replace_extension("db-wal");
  info.db_size = size_on_disk(db.db_path) + size_on_disk(wal);
  info.db_path = db.db_path.string();
  info.backup_dir = db.backup_dir.string();
  info.backup_dir_problem = backup_folder_problem(db.backup_dir);
  return info;
}

}  // namespace velmora
