#include "patient_import/patient_index.h"

#include <algorithm>

#include "db/text_rules.h"
#include "db/schema.h"
#include "db/statement.h"
#include "lib/text_lines.h"
#include "patient_import/duplicate_names.h"
#include "patient_import/import_notes.h"
#include "patient_import/name_folding.h"
#include "patient_import/patient_fields.h"

namespace velmora {
namespace {

// With what the last import agreed on with the legacy program, for the
// patients that have a base.
constexpr const char* kIndexSql =
    "SELECT p.id, p.legacy_id, p.clinical_record, p.notes, p.first_name, p.last_name, "
    "p.birth_date, b.patient_id IS NOT NULL, b.first_name, b.last_name, b.birth_date, "
    "b.clinical_record FROM patients p LEFT JOIN import_bases b ON b.patient_id = p.id "
    "ORDER BY p.id";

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
// one only when it was released, or, found by `names_and_birth`, when its
// legacy id is orphaned; with `check_identity`, only the same person.
std::optional<int64_t> PatientIndex::take(Lookup& lookup, std::string_view key,
                                          const LegacyPatient& row, bool check_identity,
                                          bool names_and_birth) {
  Chain* chain = lookup.find(key);
  if (!chain) return std::nullopt;
  const bool row_identified = !row.legacy_id.empty();
  // The number is the key here: the stored patient's own record may be another
  // when the key is an old file number.
  const PersonIdentity row_identity{row.first_name, row.last_name, row.birth_date, {}};
  std::optional<int64_t> best;
  for (int list = 0; list < 2; ++list) {
    const bool released_only = list == 1 && row_identified;
    const bool none_to_take =
        released_list_.empty() && !(names_and_birth && !orphan_ids_.empty());
    if (released_only && none_to_take) continue;
    uint32_t& cursor = chain->cursor[list];
    while (cursor != kEndOfChain && taken_.find(links_[cursor].id)) cursor = links_[cursor].next;
    int searched = 0;
    for (uint32_t at = cursor; at != kEndOfChain && searched < kCandidatesSearched;
         at = links_[at].next, ++searched) {
      const int64_t id = links_[at].id;
      if (taken_.find(id)) continue;
      if (released_only && !released_.find(id) && !(names_and_birth && orphaned_.find(id))) {
        continue;
      }
      if (check_identity && !same_person_as(id, row_identity)) continue;
      if (!best || id < *best) best = id;
      break;  // a list is in id order: its first fit is its smallest
    }
  }
  if (best) taken_.try_emplace(*best, true);
  return best;
}

// The patient as stored, and as the last import left it when it has a base:
// either may be the row's person. A patient that the doctor renamed, and
// whose birth date the legacy program corrected meanwhile, is still the row
// that the legacy program last gave.
bool PatientIndex::same_person_as(int64_t id, const PersonIdentity& row) const {
  PersonIdentity kept[2];
  const int count = identities_of(id, kept);
  if (count == 0) return same_person({}, row);
  for (int i = 0; i < count; ++i) {
    if (same_person(kept[i], row)) return true;
  }
  return false;
}

int PatientIndex::identities_of(int64_t id, PersonIdentity (&out)[2]) const {
  const auto it = std::lower_bound(people_.begin(), people_.end(), id,
                                   [](const StoredPerson& p, int64_t v) { return p.id < v; });
  if (it == people_.end() || it->id != id) return 0;
  std::string_view packed = it->identity;
  int count = 0;
  for (; count < 2 && !packed.empty(); ++count) {
    for (std::string_view* part : {&out[count].first_name, &out[count].last_name,
                                   &out[count].birth_date, &out[count].clinical_record}) {
      const size_t end = packed.find('\0');
      *part = packed.substr(0, end);
      packed.remove_prefix(end + 1);
    }
  }
  return count;
}

// A stored patient whose legacy id no row of the dump has any more (the
// legacy program renumbered everyone, or deleted the person) may be taken by
// a row with another legacy id that has its number, its names and its birth
// date. Looked for only when a row with a legacy id is left for the numbers.
void PatientIndex::free_ids_left_out(std::span<const LegacyPatient> patients,
                                     const std::vector<bool>& placed) {
  if (by_legacy_id_.empty()) return;
  bool needed = false;
  for (size_t i = 0; i < patients.size() && !needed; ++i) {
    needed = !placed[i] && !patients[i].legacy_id.empty() && !patients[i].clinical_record.empty();
  }
  if (!needed) return;
  FlatMap<std::string_view, bool> in_dump;
  in_dump.reserve(patients.size());
  for (const LegacyPatient& p : patients) {
    if (!p.legacy_id.empty()) in_dump.try_emplace(p.legacy_id, true);
  }
  for (const StoredPerson& person : people_) {
    if (person.legacy_id.empty() || in_dump.find(person.legacy_id)) continue;
    if (!released_.find(person.id) && orphaned_.try_emplace(person.id, true).second) {
      orphan_ids_.push_back(person.id);
    }
  }
}

// A released patient that no row took, whose file number a new row carries,
// is listed beside that row; so is one whose legacy id left the dump.
void PatientIndex::list_released_files(std::span<const LegacyPatient> patients,
                                       const std::vector<bool>& placed) {
  FlatMap<std::string_view, int64_t> by_file;
  auto add = [&](int64_t id) {
    if (taken_.find(id)) return;
    PersonIdentity kept[2];
    const int count = identities_of(id, kept);
    for (int i = 0; i < count; ++i) {
      const std::string_view file = trim_view(kept[i].clinical_record);
      if (!file.empty()) by_file.try_emplace(file, id);
    }
  };
  for (const ReleasedLegacyId& r : released_list_) add(r.id);
  for (int64_t id : orphan_ids_) add(id);
  for (size_t row = 0; row < patients.size(); ++row) {
    const LegacyPatient& p = patients[row];
    if (placed[row] || p.clinical_record.empty()) continue;
    const int64_t* id = by_file.find(p.clinical_record);
    if (!id) continue;
    PersonIdentity kept[2];
    identities_of(*id, kept);
    review_pairs_.push_back(IdentityPair{row, *id, kept[0].first_name, kept[0].last_name, true});
  }
}

void PatientIndex::add_stored(int64_t id, const std::optional<std::string>& legacy_id,
                              const std::optional<std::string>& clinical_record,
                              const std::optional<std::string>& notes,
                              std::string_view first_name, std::string_view last_name,
                              std::string_view birth_date, const PersonIdentity* base) {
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
    if (base) {
      for (std::string_view part : {base->first_name, base->last_name, base->birth_date,
                                    base->clinical_record}) {
        key_ += part;
        key_ += '\0';
      }
    }
    people_.push_back(StoredPerson{id, texts_.store(key_),
                                   identified ? texts_.store(*legacy_id) : std::string_view()});
  }
  if (!identified && !first_name.empty() && !last_name.empty() && !birth_date.empty()) {
    unlinked_.push_back(UnlinkedPatient{id, texts_.store(first_name), texts_.store(last_name),
                                        texts_.store(birth_date),
                                        folded_names(first_name, last_name)});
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
  std::vector<PatientPlacement> placements(patients.size());
  std::vector<bool> placed(patients.size(), false);
  taken_.reserve(std::min(patients.size(), stored_));

  for (size_t i = 0; i < patients.size(); ++i) {
    const LegacyPatient& p = patients[i];
    if (p.legacy_id.empty()) continue;
    const int64_t* id = by_legacy_id_.find(p.legacy_id);
    if (!id) continue;
    if (same_person_as(*id,
                       PersonIdentity{p.first_name, p.last_name, p.birth_date, p.clinical_record})) {
      placements[i] = PatientPlacement{false, *id};
      placed[i] = true;
      taken_.try_emplace(*id, true);
    } else {
      released_.try_emplace(*id, true);
      released_list_.push_back(ReleasedLegacyId{*id, p.legacy_id});
    }
  }
  free_ids_left_out(patients, placed);

  // By the number: first the rows whose names and birth date agree with a
  // stored patient's, then those whose names agree, then every other.
  enum Agreeing { kNamesAndBirth, kNames, kAny };
  for (const Agreeing agreeing : {kNamesAndBirth, kNames, kAny}) {
    if (links_.empty()) break;  // no stored patient has a number
    for (size_t i = 0; i < patients.size(); ++i) {
      const LegacyPatient& p = patients[i];
      if (placed[i] || p.clinical_record.empty()) continue;
      std::optional<int64_t> id;
      if (agreeing == kAny) {
        id = take(by_number_, p.clinical_record, p, true, false);
      } else {
        if (p.first_name.empty() || p.last_name.empty()) continue;
        names_key(p.clinical_record, p.first_name, p.last_name);
        if (agreeing == kNames) {
          id = take(by_number_and_names_, key_, p, false, false);
        } else if (!p.birth_date.empty()) {
          key_ += '\0';
          key_ += p.birth_date;
          id = take(by_number_names_and_birth_, key_, p, false, true);
        }
      }
      if (id) {
        placements[i] = PatientPlacement{false, *id};
        placed[i] = true;
      }
    }
  }

  if (!unlinked_.empty()) link_by_identity(patients, placements, placed);
  if (!released_list_.empty() || !orphan_ids_.empty()) list_released_files(patients, placed);

  int64_t new_patients = 0;
  for (size_t i = 0; i < patients.size(); ++i) {
    if (placed[i]) continue;
    placements[i] = PatientPlacement{true, new_patients++};
  }
  return placements;
}

void PatientIndex::link_by_identity(std::span<const LegacyPatient> patients,
                                    std::vector<PatientPlacement>& placements,
                                    std::vector<bool>& placed) {
  std::stable_sort(unlinked_.begin(), unlinked_.end(),
                   [](const UnlinkedPatient& a, const UnlinkedPatient& b) {
                     return a.birth_date < b.birth_date;
                   });
  struct Fit {
    size_t row;
    const UnlinkedPatient* stored;
    bool equal;  // the same folded names, else one letter apart
  };
  std::vector<Fit> fits;
  FlatMap<int64_t, int> equal_rows;  // per stored patient, the rows equal to it
  for (size_t i = 0; i < patients.size(); ++i) {
    const LegacyPatient& p = patients[i];
    if (placed[i] || p.first_name.empty() || p.last_name.empty() || p.birth_date.empty()) continue;
    const auto from = std::lower_bound(
        unlinked_.begin(), unlinked_.end(), p.birth_date,
        [](const UnlinkedPatient& u, std::string_view date) { return u.birth_date < date; });
    const auto to = std::upper_bound(
        from, unlinked_.end(), p.birth_date,
        [](std::string_view date, const UnlinkedPatient& u) { return date < u.birth_date; });
    if (from == to) continue;
    const std::u32string folded = folded_names(p.first_name, p.last_name);
    for (auto at = from; at != to; ++at) {
      if (taken_.find(at->id)) continue;
      const bool equal = at->folded == folded;
      if (!equal && !one_letter_apart(at->folded, folded)) continue;
      fits.push_back(Fit{i, &*at, equal});
      if (equal) ++*equal_rows.try_emplace(at->id, 0).first;
    }
  }
  // A row joins a patient when it is the only row equal to that patient and
  // that patient the only one equal to it; every other fit is listed.
  for (size_t f = 0; f < fits.size();) {
    size_t end = f;
    int equal = 0;
    for (; end < fits.size() && fits[end].row == fits[f].row; ++end) equal += fits[end].equal;
    const Fit* join = nullptr;
    if (equal == 1) {
      for (size_t k = f; k < end; ++k) {
        if (fits[k].equal && *equal_rows.find(fits[k].stored->id) == 1) join = &fits[k];
      }
    }
    if (join && end - f == 1) {
      placements[join->row] = PatientPlacement{false, join->stored->id, true};
      placed[join->row] = true;
      taken_.try_emplace(join->stored->id, true);
      linked_.push_back(IdentityPair{join->row, join->stored->id, join->stored->first_name,
                                     join->stored->last_name});
    } else {
      for (size_t k = f; k < end; ++k) {
        review_pairs_.push_back(IdentityPair{fits[k].row, fits[k].stored->id,
                                             fits[k].stored->first_name,
                                             fits[k].stored->last_name});
      }
    }
    f = end;
  }
}

bool PatientIndex::had_legacy_id(int64_t id) const {
  const auto it = std::lower_bound(people_.begin(), people_.end(), id,
                                   [](const StoredPerson& p, int64_t v) { return p.id < v; });
  return it != people_.end() && it->id == id && !it->legacy_id.empty();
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
    const std::string base[] = {stmt->text(8), stmt->text(9), stmt->text(10), stmt->text(11)};
    const PersonIdentity base_identity{base[0], base[1], base[2], base[3]};
    index.add_stored(stmt->int64(0), stmt->optional_text(1), stmt->optional_text(2),
                     stmt->optional_text(3), stmt->text(4), stmt->text(5), stmt->text(6),
                     stmt->int64(7) != 0 ? &base_identity : nullptr);
  }
  return index;
}

}  // namespace velmora
