#include "patient_import/patient_index.h"

#include <algorithm>

#include "db/statement.h"
#include "patient_import/patient_fields.h"

namespace velmora {
namespace {

constexpr const char* kIndexSql = "SELECT id, legacy_id, clinical_record, notes FROM patients";

constexpr std::string_view kOldFileMarker = "Ancien dossier : ";

bool is_blank(std::string_view text) { return trim_view(text).empty(); }

}  // namespace

std::optional<std::string_view> old_file_number(std::string_view notes) {
  size_t from = 0;
  while (from <= notes.size()) {
    size_t end = notes.find('\n', from);
    if (end == std::string_view::npos) end = notes.size();
    std::string_view line = notes.substr(from, end - from);
    if (!line.empty() && line.back() == '\r' && end < notes.size()) line.remove_suffix(1);
    line = trim_view(line);
    if (line.size() >= kOldFileMarker.size() && line.starts_with(kOldFileMarker)) {
      const std::string_view number = trim_view(line.substr(kOldFileMarker.size()));
      if (number.empty()) return std::nullopt;
      return number;
    }
    from = end + 1;
  }
  return std::nullopt;
}

void PatientIndex::add_key(Lookup& lookup, std::string_view key, int64_t id) {
  auto it = lookup.find(key);
  if (it == lookup.end()) {
    lookup.emplace(texts_.store(key), std::vector<int64_t>{id});
  } else if (std::find(it->second.begin(), it->second.end(), id) == it->second.end()) {
    it->second.push_back(id);
  }
}

void PatientIndex::add_stored(int64_t id, const std::optional<std::string>& legacy_id,
                              const std::optional<std::string>& clinical_record,
                              const std::optional<std::string>& notes) {
  if (legacy_id && !is_blank(*legacy_id)) {
    const std::string_view key = texts_.store(*legacy_id);
    by_legacy_id_.emplace(key, id);  // the first row read keeps a key
    legacy_id_by_id_[id] = key;
  }
  if (clinical_record && !is_blank(*clinical_record)) {
    add_key(by_clinical_record_, *clinical_record, id);
  }
  if (notes) {
    // An empty note text is still a stored one; the arena keeps no empty text,
    // and an empty view reads the same for the notes' rebuilding.
    notes_by_id_[id] = texts_.store(*notes);
    if (auto number = old_file_number(*notes)) add_key(by_old_file_number_, *number, id);
  }
}

// Among the patients under `key` in read order, the first that may be the
// legacy patient: a patient that carries another legacy id is someone else.
std::optional<int64_t> PatientIndex::first_allowed(const Lookup& lookup, std::string_view key,
                                                   std::string_view legacy_id) const {
  auto it = lookup.find(key);
  if (it == lookup.end()) return std::nullopt;
  for (int64_t id : it->second) {
    if (legacy_id.empty()) return id;
    auto stored = legacy_id_by_id_.find(id);
    if (stored == legacy_id_by_id_.end() || stored->second == legacy_id) return id;
  }
  return std::nullopt;
}

std::optional<int64_t> PatientIndex::find_existing_patient(const LegacyPatient& legacy) const {
  if (!legacy.legacy_id.empty()) {
    if (auto it = by_legacy_id_.find(legacy.legacy_id); it != by_legacy_id_.end()) {
      return it->second;
    }
  }
  if (legacy.clinical_record.empty()) return std::nullopt;
  if (auto id = first_allowed(by_clinical_record_, legacy.clinical_record, legacy.legacy_id)) {
    return id;
  }
  return first_allowed(by_old_file_number_, legacy.clinical_record, legacy.legacy_id);
}

std::string_view PatientIndex::notes_of(int64_t id) const {
  auto it = notes_by_id_.find(id);
  return it == notes_by_id_.end() ? std::string_view() : it->second;
}

void PatientIndex::remember(const LegacyPatient& legacy, int64_t id) {
  if (!legacy.legacy_id.empty()) {
    // The update keeps a stored legacy id only when the dump has none.
    auto known = by_legacy_id_.find(legacy.legacy_id);
    const std::string_view key =
        known != by_legacy_id_.end() ? known->first : texts_.store(legacy.legacy_id);
    if (known == by_legacy_id_.end()) by_legacy_id_.emplace(key, id);
    legacy_id_by_id_[id] = key;
  }
  if (!legacy.clinical_record.empty()) add_key(by_clinical_record_, legacy.clinical_record, id);
}

Result<PatientIndex> load_patient_index(sqlite3* conn) {
  auto stmt = Statement::prepare(conn, kIndexSql);
  if (!stmt) return std::unexpected(stmt.error());
  PatientIndex index;
  for (;;) {
    auto row = stmt->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) break;
    index.add_stored(stmt->int64(0), stmt->optional_text(1), stmt->optional_text(2),
                     stmt->optional_text(3));
  }
  return index;
}

}  // namespace velmora
