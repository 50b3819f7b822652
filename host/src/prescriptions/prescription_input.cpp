#include "prescriptions/prescription_input.h"

#include "lib/record_reader.h"

namespace velmora {

std::expected<PrescriptionItemInput, std::string> read_prescription_item_input(const Json& value) {
  RecordReader r(value, "PrescriptionItemInput", 8);
  PrescriptionItemInput item;
  item.medication_id = r.nullable_integer(0, "medicationId");
  item.medication_name = r.text(1, "medicationName");
  item.dci = r.nullable_text(2, "dci");
  item.dosage = r.nullable_text(3, "dosage");
  item.posology = r.nullable_text(4, "posology");
  item.duration = r.nullable_text(5, "duration");
  item.quantity = r.nullable_text(6, "quantity");
  item.instructions = r.nullable_text(7, "instructions");
  if (r.error()) return std::unexpected(*r.error());
  return item;
}

std::expected<PrescriptionInput, std::string> read_prescription_input(const Json& value) {
  RecordReader r(value, "PrescriptionInput", 8);
  PrescriptionInput input;
  input.id = r.nullable_integer(0, "id");
  input.patient_id = r.integer(1, "patientId");
  input.date = r.text(2, "date");
  input.diagnosis = r.nullable_text(3, "diagnosis");
  input.notes = r.nullable_text(4, "notes");
  input.status = r.text(5, "status");
  input.doctor_snapshot = r.nullable_text(6, "doctorSnapshot");
  const Json* items = r.array(7, "items");
  if (r.error()) return std::unexpected(*r.error());
  for (const Json& element : *items) {
    auto item = read_prescription_item_input(element);
    if (!item) return std::unexpected(item.error());
    input.items.push_back(std::move(*item));
  }
  return input;
}

}  // namespace velmora
