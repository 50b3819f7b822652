#include "certificates/certificate_input.h"

#include "lib/record_reader.h"

namespace velmora {

std::expected<CertificateInput, std::string> read_certificate_input(const Json& value) {
  RecordReader r(value, "CertificateInput", 9);
  CertificateInput input;
  input.id = r.nullable_integer(0, "id");
  input.patient_id = r.integer(1, "patientId");
  input.kind = r.text(2, "kind");
  input.date = r.text(3, "date");
  input.start_date = r.nullable_text(4, "startDate");
  input.end_date = r.nullable_text(5, "endDate");
  input.reason = r.nullable_text(6, "reason");
  input.notes = r.nullable_text(7, "notes");
  input.doctor_snapshot = r.nullable_text(8, "doctorSnapshot");
  if (r.error()) return std::unexpected(*r.error());
  return input;
}

}  // namespace velmora
