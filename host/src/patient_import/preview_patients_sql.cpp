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

  ImportPreview preview;
  const std::vector<PatientPlacement> placements = index->find_existing_patients(dump->patients);
  for (size_t i = 0; i < placements.size(); ++i) {
    // A new patient's later rows update it, as they do in the import.
    if (placements[i].is_new && placements[i].id == preview.new_count) {
      ++preview.new_count;
    } else {
      ++preview.update_count;
    }
    const LegacyPatient& legacy = dump->patients[i];
    if (legacy.incomplete_name) ++preview.incomplete_names;
    if (legacy.invalid_birth_date) ++preview.invalid_dates;
  }
  preview.reused_legacy_ids = static_cast<int64_t>(index->released().size());
  preview.total = static_cast<int64_t>(dump->patients.size());
  preview.duplicate_names = duplicate_names;
  if (!dump->reading_note.empty()) preview.notes.emplace_back(dump->reading_note);
  return preview;
}

}  // namespace velmora
