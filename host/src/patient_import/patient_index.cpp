#include "patient_import/patient_index.h"

#include "db/helpers.h"
#include "db/statement.h"
#include "patient_import/import_notes.h"
#include "patient_import/patient_fields.h"

namespace velmora {
namespace {

constexpr const char* kIndexSql = "SELECT id, legacy_id, clinical_record, notes FROM patients ORDER BY id";

constexpr std::string_view kOldFileMarker = "Ancien dossier : ";

bool is_blank(std::string_view text) { return trim_view(text).empty(); }

bool has_manual_text(std::string_view notes) {
  for (std::string_view line : manual_note_lines(notes)) {
    if (!is_blank(line)) return true;
  }
  return false;
}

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

constexpr uint32_t kEndOfChain = 0xFFFFFFFF;

// Keeps each chain in id order, the order in which the next import reads the
// table: a patient that an update brings under a key takes its place among
// those already there, so the same rows match the same patients again.
void PatientIndex::add_key(Lookup& lookup, std::string_view key, int64_t id) {
  const auto link = static_cast<uint32_t>(links_.size());
  auto [chain, added] = lookup.try_emplace(key, Chain{link});
  if (!added) {
    uint32_t before = kEndOfChain;  // the last link with a smaller id
    for (uint32_t at = chain->head; at != kEndOfChain; at = links_[at].next) {
      if (links_[at].id == id) return;
      if (links_[at].id > id) break;
      before = at;
    }
    if (before == kEndOfChain) {
      links_.push_back(Link{id, chain->head});
      chain->head = link;
      return;
    }
    links_.push_back(Link{id, links_[before].next});
    links_[before].next = link;
    return;
  }
  links_.push_back(Link{id, kEndOfChain});
}

void PatientIndex::reserve(size_t patients) {
  by_legacy_id_.reserve(patients);
  by_clinical_record_.reserve(patients);
  legacy_id_by_id_.reserve(patients);
  links_.reserve(links_.size() + patients);
}

void PatientIndex::add_stored(int64_t id, const std::optional<std::string>& legacy_id,
                              const std::optional<std::string>& clinical_record,
                              const std::optional<std::string>& notes) {
  if (id > largest_stored_id_) largest_stored_id_ = id;
  if (legacy_id && !is_blank(*legacy_id)) {
    const std::string_view key = texts_.store(*legacy_id);
    by_legacy_id_.try_emplace(key, id);  // the first row read keeps a key
    *legacy_id_by_id_.try_emplace(id, key).first = key;
  }
  if (clinical_record && !is_blank(*clinical_record)) {
    add_key(by_clinical_record_, texts_.store(*clinical_record), id);
  }
  if (notes) {
    if (auto number = old_file_number(*notes)) {
      add_key(by_old_file_number_, texts_.store(*number), id);
    }
    // The notes' rebuilding reads only their manual lines: notes made of
    // generated lines alone (those of every patient an import wrote) rebuild
    // as no notes, so they need no room here.
    if (has_manual_text(*notes)) notes_by_id_.try_emplace(id, texts_.store(*notes));
  }
}

// Among the patients under `key` in id order, the first that may be the
// legacy patient: a patient that carries another legacy id is someone else.
// A row without a legacy id takes first a patient without one (the patient an
// earlier import made of that very row), and only else one that has one: a
// patient who gained the record later in the dump that first placed that row
// would otherwise take it over at the next import.
std::optional<int64_t> PatientIndex::first_allowed(const Lookup& lookup, std::string_view key,
                                                   std::string_view legacy_id) const {
  const Chain* chain = lookup.find(key);
  if (!chain) return std::nullopt;
  std::optional<int64_t> identified;  // the first patient with a legacy id
  for (uint32_t at = chain->head; at != kEndOfChain; at = links_[at].next) {
    const int64_t id = links_[at].id;
    const std::string_view* stored = legacy_id_by_id_.find(id);
    if (legacy_id.empty()) {
      if (!stored) return id;
      if (!identified) identified = id;
    } else if (!stored || *stored == legacy_id) {
      return id;
    }
  }
  return identified;
}

std::optional<int64_t> PatientIndex::find_existing_patient(const LegacyPatient& legacy) const {
  if (!legacy.legacy_id.empty()) {
    if (const int64_t* id = by_legacy_id_.find(legacy.legacy_id)) return *id;
  }
  if (legacy.clinical_record.empty()) return std::nullopt;
  if (auto id = first_allowed(by_clinical_record_, legacy.clinical_record, legacy.legacy_id)) {
    return id;
  }
  return first_allowed(by_old_file_number_, legacy.clinical_record, legacy.legacy_id);
}

std::string_view PatientIndex::notes_of(int64_t id) const {
  const std::string_view* notes = notes_by_id_.find(id);
  return notes ? *notes : std::string_view();
}

void PatientIndex::remember(const LegacyPatient& legacy, int64_t id) {
  if (!legacy.legacy_id.empty()) {
    // The update keeps a stored legacy id only when the dump has none.
    by_legacy_id_.try_emplace(legacy.legacy_id, id);
    *legacy_id_by_id_.try_emplace(id, legacy.legacy_id).first = legacy.legacy_id;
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
