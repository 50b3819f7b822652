/*
 * Compacts the parsed rows in place in one pass. For each non-empty legacy id it remembers where
 * the first row with that id was kept. A later row equal to that first row in every compared field
 * is skipped. A later row that differs makes the whole dump fail. Rows without a legacy id are
 * always kept, and kept rows keep their relative order.
 */
#include "patient_import/repeated_rows.h"

#include <string>

#include "patient_import/flat_map.h"
#include "patient_import/patient_identity.h"

namespace velmora {
namespace {

// Compares the parse flags as well, so two rows that differ only in how they were read count as
// different people.
bool same_values(const LegacyPatient& a, const LegacyPatient& b) {
  return a.legacy_id == b.legacy_id && a.clinical_record == b.clinical_record &&
         a.first_name == b.first_name && a.last_name == b.last_name &&
         a.birth_date == b.birth_date && a.sex == b.sex && a.phone == b.phone &&
         a.email == b.email && a.address == b.address && a.notes == b.notes &&
         a.created_at == b.created_at && a.updated_at == b.updated_at &&
         a.invalid_birth_date == b.invalid_birth_date && a.incomplete_name == b.incomplete_name;
}

}  // namespace

Result<void> drop_repeated_rows(LegacyPatients& patients) {
  FlatMap<std::string_view, uint32_t> first_row_of_id;
  first_row_of_id.reserve(patients.size());
  size_t kept = 0;
  for (size_t i = 0; i < patients.size(); ++i) {
    const LegacyPatient& row = patients[i];
    if (!row.legacy_id.empty()) {
      // The map stores the kept position, not i, because earlier rows may already be dropped. For
      // example, with A(id 5), A again and B(id 6), B is the third row but is kept at position 1.
      auto [first, added] = first_row_of_id.try_emplace(row.legacy_id, static_cast<uint32_t>(kept));
      if (!added) {
        const LegacyPatient& earlier = patients[*first];
        // An exact repeat is skipped without advancing kept, so it leaves a gap that later rows
        // fill.
        if (same_values(earlier, row)) continue;
        return fail("Le dump contient deux patients différents sous l'identifiant " +
                    std::string(row.legacy_id) + " (" +
                    person_name(earlier.first_name, earlier.last_name) + ", " +
                    person_name(row.first_name, row.last_name) +
                    ") : corrigez l'ancien logiciel avant d'importer.");
      }
    }
    // Moves a kept row down over dropped ones; while nothing has been dropped, kept equals i and
    // no copy is made.
    if (kept != i) patients[kept] = row;
    ++kept;
  }
  // Cuts off the tail left behind by the dropped rows.
  patients.resize(kept);
  return {};
}

}  // namespace velmora
