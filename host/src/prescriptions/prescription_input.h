// What the prescription editor sends to `save_prescription`, as read from the
// command's `input` argument. Texts are kept as sent; the save trims them.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "lib/field_table.h"
#include "lib/json.h"

namespace velmora {

struct PrescriptionItemInput {
  std::optional<int64_t> medication_id;
  std::string medication_name;
  std::optional<std::string> dci;
  std::optional<std::string> dosage;
  std::optional<std::string> posology;
  std::optional<std::string> duration;
  std::optional<std::string> quantity;
  std::optional<std::string> instructions;
};

inline constexpr Fields<PrescriptionItemInput, 8> kPrescriptionItemInputFields{{
    {"medicationId", "medication_id", &PrescriptionItemInput::medication_id},
    {"medicationName", "medication_name", &PrescriptionItemInput::medication_name},
    {"dci", "dci", &PrescriptionItemInput::dci},
    {"dosage", "dosage", &PrescriptionItemInput::dosage},
    {"posology", "posology", &PrescriptionItemInput::posology},
    {"duration", "duration", &PrescriptionItemInput::duration},
    {"quantity", "quantity", &PrescriptionItemInput::quantity},
    {"instructions", "instructions", &PrescriptionItemInput::instructions},
}};

struct PrescriptionInput {
  std::optional<int64_t> id;  // absent: a new prescription
  int64_t patient_id = 0;
  std::string date;
  std::optional<std::string> diagnosis;
  std::optional<std::string> notes;
  std::string status;
  std::optional<std::string> doctor_snapshot;
  std::vector<PrescriptionItemInput> items;
};

// Every field but `items`, which follows them (the last value of an array).
inline constexpr Fields<PrescriptionInput, 7> kPrescriptionInputFields{{
    {"id", "id", &PrescriptionInput::id},
    {"patientId", "patient_id", &PrescriptionInput::patient_id},
    {"date", "date", &PrescriptionInput::date},
    {"diagnosis", "diagnosis", &PrescriptionInput::diagnosis},
    {"notes", "notes", &PrescriptionInput::notes},
    {"status", "status", &PrescriptionInput::status},
    {"doctorSnapshot", "doctor_snapshot", &PrescriptionInput::doctor_snapshot},
}};

// An object by key or an array of the values in field order; the reason of a
// refusal names "struct PrescriptionInput" or "struct PrescriptionItemInput".
std::expected<PrescriptionItemInput, std::string> read_prescription_item_input(const Json& value);
std::expected<PrescriptionInput, std::string> read_prescription_input(const Json& value);

}  // namespace velmora
