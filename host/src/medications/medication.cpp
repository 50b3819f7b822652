#include "medications/medication.h"

namespace velmora {

Result<Medication> Medication::from_row(const Statement& row) {
  return read_row_fields(row, kMedicationFields);
}

void to_json(Json& j, const Medication& m) {
  j = Json::object();
  write_fields(j, m, kMedicationFields);
}

}  // namespace velmora
