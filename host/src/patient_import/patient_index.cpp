#include "patient_import/patient_index.h"

#include <algorithm>

#include "db/text_rules.h"
#include "db/schema.h"
#include "db/statement.h"
#include "lib/text_lines.h"
#include "patient_import/duplicate_names.h"
#include "patient_import/import_notes.h"
#include "patient_import/patient_fields.h"

namespace velmora {
namespace {

constexpr const char* kIndexSql =
    "SELECT id, legacy_id, clinical_record, notes, first_name, last_name, birth_date FROM patients "
    "ORDER BY id";

bool is_blank(std::string_view text) { return trim_view(text).empty(); }

bool has_manual_text(std::string_view notes) {
  for (std::string_view line : manual_note_lines(notes)) {
    if (!is_blank(line)) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string_view> old_file_number(std::string_view notes) {
  TextLines lines(notes);
  for (std::string_view line; lines.next(line);) {
    line = trim_view(line);
    // The import always wrote a space after the colon.
    if (line.starts_with(kOldFileMarker) && line.substr(kOldFileMarker.size()).starts_with(' ')) {
      const std::string_view number = trim_view(line.substr(kOldFileMarker.size()));
      if (number.empty()) return std::nullopt;
      return number;
    }
  }
  return std::nullopt;
}

constexpr uint32_t kEndOfChain = 0xFFFFFFFF;

// The number, then the names' key, into `key_`.
void PatientIndex::names_key(std::string_view number, std::string_view first_name,
                             std::string_view last_name) {
  key_.assign(number);
  key_ += '\0';
  append_name_key(first_name, last_name, key_);
}

// The rows come in id order, so each list grows at its end. A patient whose
// record and old file number are the same text stands once under it.
void PatientIndex::add_key(Lookup& lookup, std::string_view key, int64_t id, bool identified) {
  const auto link = static_cast<uint32_t>(links_.size());
  const int list = identified ? 1 : 0;
  Chain* chain = lookup.try_emplace(
      key, Chain{{kEndOfChain, kEndOfChain}, {kEndOfChain, kEndOfChain}}).first;
  if (chain->tail[list] != kEndOfChain) {
    if (links_[chain->tail[list]].id == id) return;
    links_[chain->tail[list]].next = link;
  } else {
    chain->cursor[list] = link;
  }
  chain->tail[list] = link;
  links_.push_back(Link{id, kEndOfChain});
}

// Rows of one number seldom number more than a family; a number that a great
// many stored patients share (a placeholder such as "0") is searched this far
// only, past the patients already taken, for one that a row may take.
constexpr int kCandidatesSearched = 64;

// The patient under `key` with the smallest id that no row took yet and that
// `row` may take, marked as taken: a row with a legacy id takes a patient with
// one only when it was released; with `check_identity`, only the same person.
std::optional<int64_t> PatientIndex::take(Lookup& lookup, std::string_view key,
                                          const LegacyPatient& row, bool check_identity) {
  Chain* chain = lookup.find(key);
  if (!chain) return std::nullopt;
  const bool row_identified = !row.legacy_id.empty();
  // The number is the key here: the stored patient's own record may be another
  // when the key is an old file number.
  const PersonIdentity row_identity{row.first_name, row.last_name, row.birth_date, {}};
  std::optional<int64_t> best;
  for (int list = 0; list < 2; ++list) {
    const bool released_only = list == 1 && row_identified;
    if (released_only && released_list_.empty()) continue;
    uint32_t& cursor = chain->cursor[list];
    while (cursor != kEndOfChain && taken_.find(links_[cursor].id)) cursor = links_[cursor].next;
    int searched = 0;
    for (uint32_t at = cursor; at != kEndOfChain && searched < kCandidatesSearched;
         at = links_[at].next, ++searched) {
      const int64_t id = links_[at].id;
      if (taken_.find(id) || (released_only && !released_.find(id))) continue;
      if (check_identity && !same_person(identity_of(id), row_identity)) continue;
      if (!best || id < *best) best = id;
      break;  // a list is in id order: its first fit is its smallest
    }
  }
  if (best) taken_.try_emplace(*best, true);
  return best;
}

PersonIdentity PatientIndex::identity_of(int64_t id) const {
  const auto it = std::lower_bound(people_.begin(), people_.end(), id,
                                   [](const StoredPerson& p, int64_t v) { return p.id < v; });
  if (it == people_.end() || it->id != id) return {};
  std::string_view packed = it->identity;
  PersonIdentity identity;
  for (std::string_view* part : {&identity.first_name, &identity.last_name, &identity.birth_date,
                                 &identity.clinical_record}) {
    const size_t end = packed.find('\0');
    *part = packed.substr(0, end);
    packed.remove_prefix(end + 1);
  }
  return identity;
}

void PatientIndex::add_stored(int64_t id, const std::optional<std::string>& legacy_id,
                              const std::optional<std::string>& clinical_record,
                              const std::optional<std::string>& notes,
                              std::string_view first_name, std::string_view last_name,
                              std::string_view birth_date) {
  ++stored_;
  const bool identified = legacy_id && !is_blank(*legacy_id);
  if (identified) {
    by_legacy_id_.try_emplace(texts_.store(*legacy_id), id);  // the first row read keeps a key
  }
  std::optional<std::string_view> numbers[2];
  if (clinical_record && !is_blank(*clinical_record)) numbers[0] = *clinical_record;
  if (notes) numbers[1] = old_file_number(*notes);
  first_name = trim_view(first_name);
  last_name = trim_view(last_name);
  birth_date = trim_view(birth_date);
  if (identified || numbers[0] || numbers[1]) {
    key_.assign(first_name);
    key_ += '\0';
    key_ += last_name;
    key_ += '\0';
    key_ += birth_date;
    key_ += '\0';
    if (numbers[0]) key_ += trim_view(*numbers[0]);
    key_ += '\0';
    people_.push_back(StoredPerson{id, texts_.store(key_)});
  }
  for (const auto& number : numbers) {
    if (!number) continue;
    add_key(by_number_, texts_.store(*number), id, identified);
    if (first_name.empty() || last_name.empty()) continue;
    names_key(*number, first_name, last_name);
    add_key(by_number_and_names_, texts_.store(key_), id, identified);
    if (birth_date.empty()) continue;
    key_ += '\0';
    key_ += birth_date;
    add_key(by_number_names_and_birth_, texts_.store(key_), id, identified);
  }
  // The notes' rebuilding reads only their manual lines: notes made of
  // generated lines alone (those of every patient an import wrote) rebuild
  // as no notes, so they need no room here.
  if (notes && has_manual_text(*notes)) notes_by_id_.try_emplace(id, texts_.store(*notes));
}

std::vector<PatientPlacement> PatientIndex::find_existing_patients(
    std::span<const LegacyPatient> patients) {
  constexpr uint32_t kNone = 0xFFFFFFFF;
  std::vector<PatientPlacement> placements(patients.size());
  // Per row: placed yet, and the earlier row whose legacy id it repeats.
  std::vector<bool> placed(patients.size(), false);
  std::vector<uint32_t> same_as(patients.size(), kNone);
  FlatMap<std::string_view, uint32_t> first_row_of_id;
  taken_.reserve(std::min(patients.size(), stored_));

  for (size_t i = 0; i < patients.size(); ++i) {
    const LegacyPatient& p = patients[i];
    if (p.legacy_id.empty()) continue;
    auto [first, added] = first_row_of_id.try_emplace(p.legacy_id, static_cast<uint32_t>(i));
    if (!added) {
      same_as[i] = *first;
      continue;
    }
    const int64_t* id = by_legacy_id_.find(p.legacy_id);
    if (!id) continue;
    if (same_person(identity_of(*id),
                    PersonIdentity{p.first_name, p.last_name, p.birth_date, p.clinical_record})) {
      placements[i] = PatientPlacement{false, *id};
      placed[i] = true;
      taken_.try_emplace(*id, true);
    } else {
      released_.try_emplace(*id, true);
      released_list_.push_back(ReleasedLegacyId{*id, p.legacy_id});
    }
  }

  // By the number: first the rows whose names and birth date agree with a
  // stored patient's, then those whose names agree, then every other.
  enum Agreeing { kNamesAndBirth, kNames, kAny };
  for (const Agreeing agreeing : {kNamesAndBirth, kNames, kAny}) {
    if (links_.empty()) break;  // no stored patient has a number
    for (size_t i = 0; i < patients.size(); ++i) {
      const LegacyPatient& p = patients[i];
      if (placed[i] || same_as[i] != kNone || p.clinical_record.empty()) continue;
      std::optional<int64_t> id;
      if (agreeing == kAny) {
        id = take(by_number_, p.clinical_record, p, true);
      } else {
        if (p.first_name.empty() || p.last_name.empty()) continue;
        names_key(p.clinical_record, p.first_name, p.last_name);
        if (agreeing == kNames) {
          id = take(by_number_and_names_, key_, p, false);
        } else if (!p.birth_date.empty()) {
          key_ += '\0';
          key_ += p.birth_date;
          id = take(by_number_names_and_birth_, key_, p, false);
        }
      }
      if (id) {
        placements[i] = PatientPlacement{false, *id};
        placed[i] = true;
      }
    }
  }

  int64_t new_patients = 0;
  for (size_t i = 0; i < patients.size(); ++i) {
    if (placed[i]) continue;
    placements[i] = same_as[i] != kNone ? placements[same_as[i]]
                                        : PatientPlacement{true, new_patients++};
  }
  return placements;
}

std::string_view PatientIndex::notes_of(int64_t id) const {
  const std::string_view* notes = notes_by_id_.find(id);
  return notes ? *notes : std::string_view();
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
                     stmt->optional_text(3), stmt->text(4), stmt->text(5), stmt->text(6));
  }
  return index;
}

}  // namespace velmora
