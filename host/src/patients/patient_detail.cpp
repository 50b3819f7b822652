/*
 * Writes a patient detail as one JSON object: the patient, then its prescription and certificate
 * summaries.
 */
#include "patients/patient_detail.h"

namespace velmora {

void to_json(Json& j, const PatientDetail& detail) {
  j = Json::object();
  j["patient"] = detail.patient;
  write_summaries(j, "prescriptions", detail.prescriptions);
  write_summaries(j, "certificates", detail.certificates);
}

}  // namespace velmora
