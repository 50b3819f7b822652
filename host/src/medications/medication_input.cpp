/*
 * Fills a MedicationInput from JSON with a RecordReader driven by the seven-entry field table, and
 * gives either the filled record or the reader's first error.
 */
#include "medications/medication_input.h"

#include "lib/json_record_reader.h"

namespace velmora {

std::expected<MedicationInput, std::string> read_medication_input(const Json& value) {
  RecordReader r(value, "MedicationInput", kMedicationInputFields.size());
  MedicationInput in;
  read_fields(r, in, kMedicationInputFields);
  // Any recorded error discards the partly filled record.
  if (r.error()) return std::unexpected(*r.error());
  return in;
}

}  // namespace velmora
