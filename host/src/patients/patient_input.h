// What the patient form sends to create or change a patient.
//
// The reader only checks JSON shapes (names present and texts, optional fields
// text or null); trimming and the blank-name refusal belong to the commands, so
// that they can answer with the program's own French message.
#pragma once

#include <expected>
#include <optional>
#include <string>

#include "lib/json.h"

namespace velmora {

struct PatientInput {
  std::string first_name;
  std::string last_name;
  std::optional<std::string> clinical_record;
  std::optional<std::string> birth_date;
  std::optional<std::string> sex;
  std::optional<std::string> phone;
  std::optional<std::string> email;
  std::optional<std::string> address;
  std::optional<std::string> insurance;
  std::optional<std::string> allergies;
  std::optional<std::string> notes;
};

// Reads an object by key (unknown keys ignored) or an array of its values
// in field order. Absent or null optional fields give std::nullopt. The refusal
// reason begins with "struct PatientInput: ".
std::expected<PatientInput, std::string> read_patient_input(const Json& value);

}  // namespace velmora
