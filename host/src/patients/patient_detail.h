// A patient with every prescription and certificate, as get_patient answers it.
#pragma once

#include <vector>

#include "db/document_summaries.h"
#include "db/patient_record.h"
#include "lib/json.h"

namespace velmora {

struct PatientDetail {
  Patient patient;
  std::vector<PrescriptionSummary> prescriptions;
  std::vector<CertificateSummary> certificates;
};

// {patient, prescriptions, certificates}.
void to_json(Json& j, const PatientDetail& detail);

}  // namespace velmora
