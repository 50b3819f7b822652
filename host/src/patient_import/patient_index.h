// Which stored patient a legacy patient is: by the legacy program's id, else by
// the clinical record number, else by an old file number noted in the stored
// patient's notes.
//
// The index is read once from the patients table before any matching. While a
// dump is matched, every legacy patient that has been placed (inserted or
// updated) is remembered under its own legacy id and clinical record, so a
// later row of the same dump that repeats them matches that patient instead of
// becoming a second one; the preview and the import remember alike, so their
// counts agree.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/command_error.h"
#include "patient_import/flat_map.h"
#include "patient_import/legacy_patient.h"

namespace velmora {

class PatientIndex {
 public:
  // The stored patient that `legacy` is, or nothing.
  std::optional<int64_t> find_existing_patient(const LegacyPatient& legacy) const;

  // The notes stored for patient `id` (empty when it has none, or when they
  // hold no line that a person wrote).
  std::string_view notes_of(int64_t id) const;

  // Records that `legacy` now lives in patient `id`, for the rows of the dump
  // that follow; the index keeps views of its texts, so the dump must outlive
  // it. The notes stay those read from the table: the lines an import adds
  // are all generated lines, so the manual lines of a patient placed earlier
  // in the same dump are still those read (none for a new one).
  void remember(const LegacyPatient& legacy, int64_t id);

  // The largest id read from the table (0 when none): the ids an import gives
  // come after it, in the order of its inserts.
  int64_t largest_stored_id() const { return largest_stored_id_; }

  // Room for `patients` more patients without growing.
  void reserve(size_t patients);

  // Adds one stored row, as read from the patients table.
  void add_stored(int64_t id, const std::optional<std::string>& legacy_id,
                  const std::optional<std::string>& clinical_record,
                  const std::optional<std::string>& notes);

 private:
  // The patients under one key, in the order they were added.
  struct Chain {
    uint32_t head = 0;
  };
  struct Link {
    int64_t id;
    uint32_t next;
  };
  using Lookup = FlatMap<std::string_view, Chain>;

  std::optional<int64_t> first_allowed(const Lookup& lookup, std::string_view key,
                                       std::string_view legacy_id) const;
  void add_key(Lookup& lookup, std::string_view key, int64_t id);

  TextArena texts_;  // the keys and notes read from the table
  FlatMap<std::string_view, int64_t> by_legacy_id_;
  Lookup by_clinical_record_;
  Lookup by_old_file_number_;
  std::vector<Link> links_;
  FlatMap<int64_t, std::string_view> notes_by_id_;
  FlatMap<int64_t, std::string_view> legacy_id_by_id_;  // non-blank ids only
  int64_t largest_stored_id_ = 0;
};

// The index of every stored patient (one query), or the database's error text.
Result<PatientIndex> load_patient_index(sqlite3* conn);

// The old file number of stored notes: what follows "Ancien dossier : " on the
// first line that begins with it (lines trimmed), trimmed; absent when none.
std::optional<std::string_view> old_file_number(std::string_view notes);

}  // namespace velmora
