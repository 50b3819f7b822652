/*
 * Writes the preview and the import answers as JSON objects. Each writes its own counts first,
 * then the sync report's fields through add_sync, so both answers end with the same keys.
 */
#include "patient_import/import_answers.h"

namespace velmora {
namespace {

void add_sync(Json& j, const SyncReport& s) {
  j["keptEdits"] = s.kept_edits;
  j["conflicts"] = s.conflicts;
  j["linkedByIdentity"] = s.linked_by_identity;
  j["toReview"] = s.to_review;
  j["notes"] = s.notes;
}

}  // namespace

// A sentence past kMostNotes is dropped without an error; the report's counts are separate fields
// and this leaves them as they are.
void SyncReport::add_note(std::string sentence) {
  if (notes.size() < kMostNotes) notes.push_back(std::move(sentence));
}

// Replaces whatever j held with a new object before filling it.
void to_json(Json& j, const ImportPreview& p) {
  j = Json::object();
  j["total"] = p.total;
  j["newCount"] = p.new_count;
  j["updateCount"] = p.update_count;
  j["duplicateNames"] = p.duplicate_names;
  j["incompleteNames"] = p.incomplete_names;
  j["invalidDates"] = p.invalid_dates;
  j["reusedLegacyIds"] = p.reused_legacy_ids;
  add_sync(j, p.sync);
}

void to_json(Json& j, const ImportResult& r) {
  j = Json::object();
  j["total"] = r.total;
  j["inserted"] = r.inserted;
  j["updated"] = r.updated;
  j["duplicateNames"] = r.duplicate_names;
  j["incompleteNames"] = r.incomplete_names;
  j["invalidDates"] = r.invalid_dates;
  j["backupPath"] = r.backup_path;
  add_sync(j, r.sync);
}

}  // namespace velmora
