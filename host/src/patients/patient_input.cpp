#include "patients/patient_input.h"

#include "lib/record_reader.h"

namespace velmora {

std::expected<PatientInput, std::string> read_patient_input(const Json& value) {
  RecordReader r(value, "PatientInput", 11);
  PatientInput in;
  in.first_name = r.text(0, "firstName");
  in.last_name = r.text(1, "lastName");
  in.clinical_record = r.nullable_text(2, "clinicalRecord");
  in.birth_date = r.nullable_text(3, "birthDate");
  in.sex = r.nullable_text(4, "sex");
  in.phone = r.nullable_text(5, "phone");
  in.email = r.nullable_text(6, "email");
  in.address = r.nullable_text(7, "address");
  in.insurance = r.nullable_text(8, "insurance");
  in.allergies = r.nullable_text(9, "allergies");
  in.notes = r.nullable_text(10, "notes");
  if (r.error()) return std::unexpected(*r.error());
  return in;
}

}  // namespace velmora
