/*
 * Works out what importing a legacy dump would do without writing anything. It parses the dump and
 * drops rows that repeat exactly. It then counts duplicate names, loads the stored patient index
 * and marks each remaining row as new or as an update. Finally it runs the real merge with a
 * callback that does nothing, so only the sync report fills in. The database lock is held from
 * start to finish. Placements are computed on the rows left after drop_repeated_rows, so
 * placements[i] and dump->patients[i] describe the same row.
 */
#include "patient_import/preview_patients_sql.h"

#include "patient_import/dump_reader.h"
#include "patient_import/duplicate_names.h"
#include "patient_import/patient_index.h"
#include "patient_import/patient_sync.h"
#include "patient_import/repeated_rows.h"

namespace velmora {

Result<ImportPreview> preview_patients_sql(DbState& db, std::string sql) {
  // One lock covers the index load and the merge, so both read the same connection state.
  DbLock lock = lock_db(db);
  auto dump = parse_patient_dump(sql);
  if (!dump) return std::unexpected(dump.error());
  // Two different people under one legacy id stop the whole preview; exact repeats vanish here, so
  // they are counted once below.
  if (auto r = drop_repeated_rows(dump->patients); !r) return std::unexpected(r.error());
  // Counted before the index is built, so the two never take memory at once.
  const int64_t duplicate_names = count_duplicate_names(dump->patients);
  auto index = load_patient_index(lock.conn());
  if (!index) return std::unexpected(index.error());

  ImportPreview preview;
  // How the file was read comes first: it bears on every row.
  if (!dump->reading_note.empty()) preview.sync.add_note(std::string(dump->reading_note));
  const std::vector<PatientPlacement> placements = index->find_existing_patients(dump->patients);
  for (size_t i = 0; i < placements.size(); ++i) {
    if (placements[i].is_new) {
      ++preview.new_count;
    } else {
      ++preview.update_count;
    }
    const LegacyPatient& legacy = dump->patients[i];
    if (legacy.incomplete_name) ++preview.incomplete_names;
    if (legacy.invalid_birth_date) ++preview.invalid_dates;
  }
  report_identity(dump->patients, *index, true, preview.sync);
  // The callback accepts every RowMerge and returns success, so the merge writes nothing and only
  // preview.sync is filled; a failure in the matching itself still ends the preview.
  auto merged = merge_matched_rows(lock.conn(), dump->patients, placements, *index, preview.sync,
                                   [](const RowMerge&) -> Result<void> { return {}; });
  if (!merged) return std::unexpected(merged.error());
  preview.reused_legacy_ids = static_cast<int64_t>(index->released().size());
  // The total counts rows after exact repeats were dropped, so two identical rows count as one.
  preview.total = static_cast<int64_t>(dump->patients.size());
  preview.duplicate_names = duplicate_names;
  return preview;
}

}  // namespace velmora
