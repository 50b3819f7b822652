// A re-import as a synchronisation of two programs that are both in use.
//
// For every stored patient that an import wrote, its base (table
// import_bases) keeps the values that the import agreed on with the legacy
// program. At the next import each field is merged three ways: a value that
// only the legacy program changed since the base is taken, one that only
// Velmora changed is kept (a kept edit), one that both changed to different
// values keeps Velmora's (a conflict); a value that the dump lacks keeps the
// stored one. A patient without a base was either imported before bases
// existed, and takes the dump's values as imports did then (the report names
// what changes), or created in Velmora and joined to the legacy program now,
// and only gains what it lacks. The notes' generated lines follow the dump,
// their hand-written lines stay.
//
// The preview and the import run this one pass, so they count alike; only
// the import writes what it decides.
#pragma once

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/command_error.h"
#include "patient_import/import_answers.h"
#include "patient_import/legacy_patient.h"
#include "patient_import/patient_index.h"

namespace velmora {

// A field that the merge decides on, under its column in both tables, with
// what the report calls it.
struct SyncField {
  const char* column;
  std::string_view LegacyPatient::*member;
  const char* label;  // "le téléphone"
  bool feminine;      // for the words that agree with it
};

inline constexpr SyncField kSyncFields[] = {
    {"clinical_record", &LegacyPatient::clinical_record, "le numéro de dossier", false},
    {"first_name", &LegacyPatient::first_name, "le prénom", false},
    {"last_name", &LegacyPatient::last_name, "le nom", false},
    {"birth_date", &LegacyPatient::birth_date, "la date de naissance", true},
    {"sex", &LegacyPatient::sex, "le sexe", false},
    {"phone", &LegacyPatient::phone, "le téléphone", false},
    {"email", &LegacyPatient::email, "l'e-mail", false},
    {"address", &LegacyPatient::address, "l'adresse", true},
};
inline constexpr size_t kSyncFieldCount = std::size(kSyncFields);
inline constexpr size_t kFirstNameField = 1;
inline constexpr size_t kLastNameField = 2;
static_assert(kSyncFields[kFirstNameField].member == &LegacyPatient::first_name);
static_assert(kSyncFields[kLastNameField].member == &LegacyPatient::last_name);
using SyncValues = std::array<std::string_view, kSyncFieldCount>;

// What the merge decided for one row that found a stored patient.
struct RowMerge {
  int64_t id = 0;                            // the stored patient
  size_t row = 0;                            // the row of the dump
  std::array<bool, kSyncFieldCount> take{};  // the dump's value replaces the stored one
  std::string_view notes;                    // the notes after the import (empty: NULL)
  bool write_patient = false;                // anything of the patient changes
  SyncValues base;                           // the base after the import
  bool write_base = false;                   // the base changes
};

// Merges every row of `dump` that `placements` sends to a stored patient,
// reading each such patient and its base once, in id order, and counting
// into `report`; `apply` receives each merge (its texts live until it
// returns). Fails with the database's text.
Result<void> merge_matched_rows(sqlite3* conn, const LegacyPatients& dump,
                                const std::vector<PatientPlacement>& placements,
                                const PatientIndex& index, SyncReport& report,
                                const std::function<Result<void>(const RowMerge&)>& apply);

// Notes on the rows that `PatientIndex` joined to a patient created in
// Velmora or left apart as a close pair, counted into `report`.
void report_identity(const LegacyPatients& dump, const PatientIndex& index, bool before_import,
                     SyncReport& report);

// The statement that writes a base, whether the patient has one or not.
extern const std::string kWriteBaseSql;
// The statement that gives each patient above id ?1, all inserted by the
// import, its base: what was inserted.
extern const std::string kInsertedBasesSql;

}  // namespace velmora
