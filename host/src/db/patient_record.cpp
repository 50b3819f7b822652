/*
 * Reads a patient row through its field table, loads one patient by id, and writes a patient as
 * JSON from the same table.
 */
#include "db/patient_record.h"

#include "db/by_id.h"

namespace velmora {

Result<Patient> Patient::from_row(const Statement& row) {
  return read_row_fields(row, kPatientFields);
}

Result<Patient> read_patient(sqlite3* conn, int64_t id) {
  auto patient = read_by_id<Patient>(conn, kPatientSelect, id);
  if (!patient) return std::unexpected(patient.error());
  // A found-but-empty lookup means no row matched the id.
  if (!*patient) return fail("Patient introuvable.");
  return std::move(**patient);
}

void to_json(Json& j, const Patient& p) {
  j = Json::object();
  write_fields(j, p, kPatientFields);
}

}  // namespace velmora
