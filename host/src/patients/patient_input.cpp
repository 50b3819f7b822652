/*
 * Reads a PatientInput from JSON through the shared field table, answering the reader's error if
 * one was recorded.
 */
#include "patients/patient_input.h"

#include "lib/json_record_reader.h"

namespace velmora {

std::expected<PatientInput, std::string> read_patient_input(const Json& value) {
  RecordReader r(value, "PatientInput", kPatientInputFields.size());
  PatientInput in;
  read_fields(r, in, kPatientInputFields);
  if (r.error()) return std::unexpected(*r.error());
  return in;
}

}  // namespace velmora
