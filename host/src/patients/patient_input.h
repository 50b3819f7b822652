// Reading what the patient form sends to create or change a patient
// (`PatientInput`, db/patient_record.h).
//
// The reader only checks JSON shapes (names present and texts, optional fields
// text or null); trimming and the blank-name refusal belong to the commands, so
// that they can answer with the program's own French message.
#pragma once

#include <expected>
#include <string>

#include "db/patient_record.h"
#include "lib/json.h"

namespace velmora {

// Reads an object by key (unknown keys ignored) or an array of its values
// in field order. Absent or null optional fields give std::nullopt. The refusal
// reason begins with "struct PatientInput: ".
std::expected<PatientInput, std::string> read_patient_input(const Json& value);

}  // namespace velmora
