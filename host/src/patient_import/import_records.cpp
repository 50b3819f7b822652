/*
 * Writes the preview and the result of the import as JSON objects, under the camel-case keys the
 * page reads.
 */
#include "patient_import/import_records.h"

namespace velmora {

void to_json(Json& j, const ImportPreview& p) {
  j = Json::object();
  j["total"] = p.total;
  j["newCount"] = p.new_count;
  j["updateCount"] = p.update_count;
  j["duplicateNames"] = p.duplicate_names;
  j["incompleteNames"] = p.incomplete_names;
  j["invalidDates"] = p.invalid_dates;
  j["reusedLegacyIds"] = p.reused_legacy_ids;
  j["notes"] = p.notes;
}

// The result has `backupPath` and no `reusedLegacyIds`; the other keys are the same as in the
// preview.
void to_json(Json& j, const ImportResult& r) {
  j = Json::object();
  j["total"] = r.total;
  j["inserted"] = r.inserted;
  j["updated"] = r.updated;
  j["duplicateNames"] = r.duplicate_names;
  j["incompleteNames"] = r.incomplete_names;
  j["invalidDates"] = r.invalid_dates;
  j["backupPath"] = r.backup_path;
  j["notes"] = r.notes;
}

}  // namespace velmora
