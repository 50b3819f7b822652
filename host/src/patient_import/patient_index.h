// Which stored patient each legacy patient of a dump is: by the legacy
// program's id, else by the clinical record number or an old file number
// noted in the stored patient's notes.
//
// The index is read once from the patients table before any matching, and the
// whole dump is matched at once, so the preview and the import place every row
// alike. Two rows of one dump end on one patient only when they carry the same
// legacy id: the members of a family file share a clinical record, and each
// of them must keep a patient of their own. A row found by its number takes a
// stored patient that no other row took, the one whose names agree first.
// No key makes a row update a stored patient who is plainly someone else
// (`same_person`): a legacy id that the legacy program gave to another person
// is released from the stored patient who held it.
// A row that no key finds may be a person that the doctor entered in
// Velmora too: a stored patient without a legacy id, born the same day, whose
// folded names (name_folding.h) are the row's is that person, unless another
// row or another such patient is as close; names one letter apart, and such
// ambiguous pairs, are left apart and listed.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/command_error.h"
#include "patient_import/flat_map.h"
#include "patient_import/legacy_patient.h"
#include "patient_import/patient_identity.h"

namespace velmora {

// Where one row of a dump goes.
struct PatientPlacement {
  bool is_new = false;
  // The stored patient's id; for a new patient, its number among the dump's
  // new patients (0, 1, ... in dump order).
  int64_t id = 0;
  // Found by its names and birth date: a patient created in Velmora.
  bool linked_by_identity = false;
};

// A stored patient without a legacy id, as the index keeps it for the rows
// that no key finds.
struct UnlinkedPatient {
  int64_t id;
  std::string_view first_name;
  std::string_view last_name;
  std::string_view birth_date;
  std::u32string folded;
};

// A row and a stored patient that may be one person: joined by rule 3 below,
// or left apart and listed.
struct IdentityPair {
  size_t row;
  int64_t id;
  std::string_view first_name;  // the stored patient's
  std::string_view last_name;
  // Apart though this patient has the row's file number: its legacy id was
  // released or left the dump, and the legacy program changed several
  // things of one person at once, or gave the file to someone else.
  bool same_file = false;
};

// A stored patient whose legacy id a row of the dump gives to someone else.
struct ReleasedLegacyId {
  int64_t id;                  // the stored patient
  std::string_view legacy_id;  // the id it held
};

class PatientIndex {
 public:
  // Where each of `patients` (a whole dump, in dump order) goes:
  // 1. a row with a legacy id that a stored patient has goes to that
  //    patient when they are the same person; otherwise the id now designates
  //    someone else: the stored patient is released (`released`) and the row
  //    goes on as one with an unknown legacy id;
  // 2. a row with an unknown legacy id, or one without a legacy id,
  //    takes by its clinical record a stored patient that carries the record
  //    or has it as old file number, that no other row took and that is the
  //    same person; a row with a legacy id takes only a patient without one,
  //    a released one, or, with the same names and birth date, one whose
  //    legacy id no row has. Rows whose names and birth date agree with such a
  //    patient's take it first, then those whose names agree, then the
  //    others, each group in dump order and each row the patient with the
  //    smallest id it may take;
  // 3. a row with names and a birth date takes, by them, a stored patient
  //    without a legacy id that no row took (`linked_by_identity`), when
  //    each is the other's only fit; the close pairs left are `review_pairs`;
  // 4. any other row is a new patient.
  // No two rows may carry one legacy id (drop_repeated_rows). Call it once:
  // it uses up the index's candidates.
  std::vector<PatientPlacement> find_existing_patients(std::span<const LegacyPatient> patients);

  // The stored patients released by `find_existing_patients`, one per legacy
  // id that a dump's row gives to another person, in dump order.
  const std::vector<ReleasedLegacyId>& released() const { return released_list_; }

  // The pairs of rule 3 joined, and those left apart (and released patients
  // whose file number a new row carries), each in dump order.
  const std::vector<IdentityPair>& linked() const { return linked_; }
  const std::vector<IdentityPair>& review_pairs() const { return review_pairs_; }

  // Whether patient `id`, found by a key, held a legacy id when the index was
  // read.
  bool had_legacy_id(int64_t id) const;

  // The notes stored for patient `id` (empty when it has none, or when they
  // hold no line that a person wrote).
  std::string_view notes_of(int64_t id) const;

  // Adds one stored row, as read from the patients table, in id order, with
  // the identity in its base if it has one.
  void add_stored(int64_t id, const std::optional<std::string>& legacy_id,
                  const std::optional<std::string>& clinical_record,
                  const std::optional<std::string>& notes, std::string_view first_name,
                  std::string_view last_name, std::string_view birth_date,
                  const PersonIdentity* base = nullptr);

 private:
  // The stored patients under one key, as two lists in id order: those
  // without a legacy id and those with one. Each list is read from its
  // cursor, which passes over the patients already taken (they stay taken).
  struct Chain {
    uint32_t cursor[2];
    uint32_t tail[2];
  };
  struct Link {
    int64_t id;
    uint32_t next;
  };
  using Lookup = FlatMap<std::string_view, Chain>;

  void names_key(std::string_view number, std::string_view first_name,
                 std::string_view last_name);
  void add_key(Lookup& lookup, std::string_view key, int64_t id, bool identified);
  std::optional<int64_t> take(Lookup& lookup, std::string_view key, const LegacyPatient& row,
                              bool check_identity, bool names_and_birth);

  TextArena texts_;  // the keys and notes read from the table
  FlatMap<std::string_view, int64_t> by_legacy_id_;
  // Clinical records and old file numbers alike.
  Lookup by_number_;
  // The same numbers followed by the patient's name key, and then by the
  // birth date.
  Lookup by_number_and_names_;
  Lookup by_number_names_and_birth_;
  std::vector<Link> links_;
  FlatMap<int64_t, bool> taken_;
  // What identifies each stored patient that a key may find, in id order:
  // first name, last name, birth date and file number, each ended by a zero
  // byte, then the same four of its base when it has one.
  struct StoredPerson {
    int64_t id;
    std::string_view identity;
    std::string_view legacy_id;  // empty when it has none
  };
  void link_by_identity(std::span<const LegacyPatient> patients,
                        std::vector<PatientPlacement>& placements, std::vector<bool>& placed);
  bool same_person_as(int64_t id, const PersonIdentity& row) const;
  // The identities kept for patient `id`: as stored, then in its base.
  int identities_of(int64_t id, PersonIdentity (&out)[2]) const;
  void list_released_files(std::span<const LegacyPatient> patients,
                           const std::vector<bool>& placed);
  void free_ids_left_out(std::span<const LegacyPatient> patients, const std::vector<bool>& placed);
  std::vector<StoredPerson, BigBlockAllocator<StoredPerson>> people_;
  // Released patients, which a row with a legacy id may take by a number,
  // and those whose legacy id the dump no longer has, which it may take by
  // a number, the names and the birth date.
  FlatMap<int64_t, bool> released_;
  FlatMap<int64_t, bool> orphaned_;
  std::vector<int64_t> orphan_ids_;
  std::vector<ReleasedLegacyId> released_list_;
  std::vector<UnlinkedPatient> unlinked_;  // by birth date once matching began
  std::vector<IdentityPair> linked_;
  std::vector<IdentityPair> review_pairs_;
  FlatMap<int64_t, std::string_view> notes_by_id_;
  size_t stored_ = 0;  // patients read from the table
  std::string key_;  // scratch for the composite keys
};

// The index of every stored patient (one query), or the database's error text.
Result<PatientIndex> load_patient_index(sqlite3* conn);

// The old file number of stored notes: what follows "Ancien dossier : " on the
// first line that begins with it (lines trimmed), trimmed; absent when none.
std::optional<std::string_view> old_file_number(std::string_view notes);

}  // namespace velmora
