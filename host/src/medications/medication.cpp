/*
 * Reads a medication row and writes it as JSON, both through the single field table
 * kMedicationFields.
 */
#include "medications/medication.h"

#include "db/by_id.h"

namespace velmora {

Result<Medication> Medication::from_row(const Statement& row) {
  return read_row_fields(row, kMedicationFields);
}

Result<Medication> read_medication(sqlite3* conn, int64_t id) {
  auto found = read_by_id<Medication>(conn, kMedicationSelect, id);
  if (!found) return std::unexpected(found.error());
  // A lookup that finds no row is answered with kMedicationNotFound.
  if (!*found) return fail(kMedicationNotFound);
  return std::move(**found);
}

void to_json(Json& j, const Medication& m) {
  j = Json::object();
  write_fields(j, m, kMedicationFields);
}

}  // namespace velmora
