#include "patient_import/patient_sync.h"

#include <algorithm>

#include "db/field_table_sql.h"
#include "db/text_rules.h"
#include "db/statement.h"
#include "patient_import/import_notes.h"
#include "patient_import/patient_identity.h"

namespace velmora {
namespace {

// A patient and its base, if it has one: the fields of kSyncFields from
// column 4 on, then the base's from column 4 + kSyncFieldCount.
const std::string kStoredSql =
    "SELECT p.legacy_id, p.notes, p.updated_at, b.patient_id IS NOT NULL, " +
    joined_columns(kSyncFields, [](const std::string& c) { return "p." + c; }) + ", " +
    joined_columns(kSyncFields, [](const std::string& c) { return "b." + c; }) +
    " FROM patients p LEFT JOIN import_bases b ON b.patient_id = p.id WHERE p.id = ?1";
constexpr int kFirstField = 4;

// How a matched patient stands to the legacy program.
enum class Ancestry {
  kBased,           // an import after bases existed wrote it
  kImportedBefore,  // imported before: the dump's values win, as they did then
  kVelmora,         // created in Velmora: it only gains what it lacks
};

// The stored patient read for one merge, copied out of the statement so that
// it lives while the merge is written.
struct StoredPatient {
  std::string legacy_id, notes, updated_at;
  bool has_base = false;
  std::array<std::string, kSyncFieldCount> values, base;
};

void read_text(const Statement& s, int column, std::string& into) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.raw(), column));
  into.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s.raw(), column)));
}

enum class Outcome { kSame, kTaken, kKept, kConflict };

struct FieldMerge {
  bool take = false;
  Outcome outcome = Outcome::kSame;
  std::string_view base;
};

// One field: `dump` the legacy program's value now, `stored` Velmora's,
// `base` what the last import agreed on; empty is no value.
FieldMerge merge_field(Ancestry ancestry, std::string_view dump, std::string_view stored,
                       std::string_view base) {
  if (dump.empty()) {
    // The legacy program has nothing to say: the stored value stays, and so
    // does what was agreed, so that an edit made in Velmora is still one.
    // A patient created in Velmora has nothing agreed yet.
    switch (ancestry) {
      case Ancestry::kBased:
        return {false, Outcome::kSame, base};
      case Ancestry::kImportedBefore:
        return {false, Outcome::kSame, stored};
      case Ancestry::kVelmora:
        break;
    }
    return {false, Outcome::kSame, {}};
  }
  switch (ancestry) {
    case Ancestry::kImportedBefore:
      return {true, stored == dump || stored.empty() ? Outcome::kSame : Outcome::kTaken, dump};
    case Ancestry::kVelmora:
      // What the legacy program holds is the base, even where Velmora's
      // value stays, so that the two stay told apart.
      return {stored.empty(), Outcome::kSame, dump};
    case Ancestry::kBased:
      break;
  }
  if (stored == base) return {true, Outcome::kSame, dump};
  if (dump == base) return {false, Outcome::kKept, dump};
  if (dump == stored) return {false, Outcome::kSame, dump};
  return {false, Outcome::kConflict, dump};
}

// "le téléphone, l'e-mail et l'adresse"
std::string listed(const std::vector<const SyncField*>& fields) {
  std::string text;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) text += i + 1 == fields.size() ? " et " : ", ";
    text += fields[i]->label;
  }
  return text;
}

void report_merge(const std::string& name, const std::array<Outcome, kSyncFieldCount>& outcomes,
                  SyncReport& report) {
  std::vector<const SyncField*> replaced;
  for (size_t f = 0; f < kSyncFieldCount; ++f) {
    const SyncField& field = kSyncFields[f];
    const char* e = field.feminine ? "e" : "";
    switch (outcomes[f]) {
      case Outcome::kKept:
        ++report.kept_edits;
        report.add_note(name + " : " + field.label + " corrigé" + e + " dans Velmora est gardé" +
                        e + ".");
        break;
      case Outcome::kConflict:
        ++report.conflicts;
        report.add_note(name + " : " + field.label + " a changé dans les deux logiciels ; " +
                        (field.feminine ? "celle" : "celui") + " de Velmora est gardé" + e + ".");
        break;
      case Outcome::kTaken:
        replaced.push_back(&field);
        break;
      case Outcome::kSame:
        break;
    }
  }
  if (!replaced.empty()) {
    report.add_note(name + " (fiche importée avant le suivi des corrections) : " +
                    "l'ancien logiciel remplace " + listed(replaced) + ".");
  }
}

}  // namespace

const std::string kWriteBaseSql =
    "INSERT INTO import_bases (patient_id, " +
    joined_columns(kSyncFields, [](const std::string& c) { return c; }) + ") VALUES (:patient_id, " +
    joined_columns(kSyncFields, [](const std::string& c) { return ":" + c; }) +
    ") ON CONFLICT(patient_id) DO UPDATE SET " +
    joined_columns(kSyncFields, [](const std::string& c) { return c + " = excluded." + c; });

const std::string kInsertedBasesSql =
    "INSERT INTO import_bases (patient_id, " +
    joined_columns(kSyncFields, [](const std::string& c) { return c; }) + ") SELECT id, " +
    joined_columns(kSyncFields, [](const std::string& c) { return c; }) + " FROM patients WHERE id > ?1";

Result<void> merge_matched_rows(sqlite3* conn, const LegacyPatients& dump,
                                const std::vector<PatientPlacement>& placements,
                                const PatientIndex& index, SyncReport& report,
                                const std::function<Result<void>(const RowMerge&)>& apply) {
  // In id order, so that the reads (and the import's writes) walk the table
  // once.
  std::vector<std::pair<int64_t, size_t>> matched;
  for (size_t i = 0; i < placements.size(); ++i) {
    if (!placements[i].is_new) matched.emplace_back(placements[i].id, i);
  }
  if (matched.empty()) return {};
  std::sort(matched.begin(), matched.end());
  auto select = Statement::prepare(conn, kStoredSql);
  if (!select) return std::unexpected(select.error());

  StoredPatient stored;
  RowMerge merge;
  std::string notes;
  std::array<Outcome, kSyncFieldCount> outcomes{};
  for (const auto& [id, row] : matched) {
    select->reset();
    select->bind(1, id);
    auto found = select->step();
    if (!found) return std::unexpected(found.error());
    if (!*found) continue;  // the index was read under the same lock: never
    read_text(*select, 0, stored.legacy_id);
    read_text(*select, 1, stored.notes);
    read_text(*select, 2, stored.updated_at);
    stored.has_base = select->int64(3) != 0;
    for (size_t f = 0; f < kSyncFieldCount; ++f) {
      read_text(*select, kFirstField + static_cast<int>(f), stored.values[f]);
      read_text(*select, kFirstField + static_cast<int>(kSyncFieldCount + f), stored.base[f]);
    }
    select->reset();

    const LegacyPatient& legacy = dump[row];
    const Ancestry ancestry = stored.has_base ? Ancestry::kBased
                              : placements[row].linked_by_identity || !index.had_legacy_id(id)
                                  ? Ancestry::kVelmora
                                  : Ancestry::kImportedBefore;
    merge.id = id;
    merge.row = row;
    merge.write_patient = false;
    merge.write_base = !stored.has_base;
    for (size_t f = 0; f < kSyncFieldCount; ++f) {
      const std::string_view value = trim_view(legacy.*kSyncFields[f].member);
      const FieldMerge m = merge_field(ancestry, value, stored.values[f], stored.base[f]);
      merge.take[f] = m.take;
      merge.base[f] = m.base;
      outcomes[f] = m.outcome;
      if (m.take && value != stored.values[f]) merge.write_patient = true;
      if (m.base != stored.base[f]) merge.write_base = true;
    }
    const std::string_view stored_notes = index.notes_of(id);
    if (stored_notes.empty()) {
      merge.notes = trim_view(legacy.notes);
    } else {
      notes = rebuilt_notes(stored_notes, legacy.notes);
      merge.notes = notes;
    }
    if (merge.notes != stored.notes ||
        (!legacy.legacy_id.empty() && legacy.legacy_id != stored.legacy_id) ||
        (!legacy.updated_at.empty() && legacy.updated_at != stored.updated_at)) {
      merge.write_patient = true;
    }
    if (std::any_of(outcomes.begin(), outcomes.end(),
                    [](Outcome o) { return o != Outcome::kSame; })) {
      report_merge(person_name(stored.values[kFirstNameField], stored.values[kLastNameField]),
                   outcomes, report);
    }
    if (auto r = apply(merge); !r) return r;
  }
  return {};
}

void report_identity(const LegacyPatients& dump, const PatientIndex& index, bool before_import,
                     SyncReport& report) {
  for (const IdentityPair& pair : index.linked()) {
    ++report.linked_by_identity;
    const LegacyPatient& row = dump[pair.row];
    report.add_note(person_name(row.first_name, row.last_name) +
                    " (ancien logiciel) est rattaché à la fiche " +
                    person_name(pair.first_name, pair.last_name) + " créée dans Velmora.");
  }
  for (const IdentityPair& pair : index.review_pairs()) {
    ++report.to_review;
    const LegacyPatient& row = dump[pair.row];
    if (pair.same_file) {
      report.add_note(person_name(row.first_name, row.last_name) +
                      " (ancien logiciel) a le numéro de dossier " +
                      std::string(row.clinical_record) + " de " +
                      person_name(pair.first_name, pair.last_name) +
                      " (Velmora), mais ni son nom ni sa date de naissance : vérifiez s'il s'agit "
                      "de la même personne.");
      continue;
    }
    std::string sentence =
        person_name(row.first_name, row.last_name) + " (ancien logiciel) ressemble à " +
        person_name(pair.first_name, pair.last_name) +
        " (Velmora), né le même jour : vérifiez s'il s'agit de la même personne.";
    if (!row.clinical_record.empty()) {
      sentence += " Si oui, saisissez le numéro de dossier " + std::string(row.clinical_record) +
                  " dans la fiche Velmora";
      sentence += before_import ? " avant d'importer : l'import la complétera au lieu d'ajouter "
                                  "une fiche."
                                : " et supprimez la fiche ajoutée : le prochain import la "
                                  "complétera.";
    }
    report.add_note(std::move(sentence));
  }
}

}  // namespace velmora
