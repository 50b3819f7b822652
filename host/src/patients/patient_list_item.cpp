/*
 * Builds one patient list row from a statement row and writes it as the patient's JSON object plus
 * two visit keys.
 */
#include "patients/patient_list_item.h"

namespace velmora {

Result<PatientListItem> PatientListItem::from_row(const Statement& row) {
  auto patient = Patient::from_row(row);
  if (!patient) return std::unexpected(patient.error());
  PatientListItem item;
  item.patient = std::move(*patient);
  // A negative index for either column refuses the row instead of reading it, so a query that
  // lacks the visit columns fails plainly.
  const int count = row.column("prescription_count");
  const int last_visit = row.column("last_visit");
  if (count < 0 || last_visit < 0) return fail("patient list row without its visit columns");
  item.prescription_count = row.int64(count);
  item.last_visit = row.optional_text(last_visit);
  return item;
}

void to_json(Json& j, const PatientListItem& item) {
  to_json(j, item.patient);
  j["prescriptionCount"] = item.prescription_count;
  j["lastVisit"] = optional_json(item.last_visit);
}

}  // namespace velmora
