#include "patient_import/preview_patients_sql.h"

#include "patient_import/dump_reader.h"
#include "patient_import/duplicate_names.h"
#include "patient_import/patient_index.h"

namespace velmora {

Result<ImportPreview> preview_patients_sql(DbState& db, std::string sql) {
  DbLock lock = lock_db(db);
  auto dump = parse_patient_dump(sql);
  if (!dump) return std::unexpected(dump.error());
  // Counted before the index is built, so the two never take memory at once.
  const int64_t duplicate_names = count_duplicate_names(dump->patients);
  auto index = load_patient_index(lock.conn());
  if (!index) return std::unexpected(index.error());
  index->reserve(dump->patients.size());

  ImportPreview preview;
  // Patients the import would insert get ids of their own here, after every
  // stored id and in the order of the inserts as the import's own ids are, so
  // later rows of the dump match them as they would in the import.
  int64_t next_new_id = index->largest_stored_id();
  for (const LegacyPatient& legacy : dump->patients) {
    const auto existing = index->find_existing_patient(legacy);
    int64_t id;
    if (existing) {
      id = *existing;
      ++preview.update_count;
    } else {
      id = ++next_new_id;
      ++preview.new_count;
    }
    index->remember(legacy, id);
    if (legacy.incomplete_name) ++preview.incomplete_names;
    if (legacy.invalid_birth_date) ++preview.invalid_dates;
  }
  preview.total = static_cast<int64_t>(dump->patients.size());
  preview.duplicate_names = duplicate_names;
  return preview;
}

}  // namespace velmora
