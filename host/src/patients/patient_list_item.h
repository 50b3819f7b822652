// The answers of the patient commands that go beyond the shared `Patient`: one
// line of the patient list, a page of them, and a patient with its documents.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/list_page.h"
#include "db/patient_record.h"
#include "db/statement.h"
#include "lib/command_error.h"
#include "lib/json.h"

namespace velmora {

struct PatientListItem {
  Patient patient;
  int64_t prescription_count = 0;         // drafts included, certificates not
  std::optional<std::string> last_visit;  // latest prescription or certificate date

  // The patient's columns by name, then prescription_count and last_visit.
  static Result<PatientListItem> from_row(const Statement& row);
};

using PatientPage = ListPage<PatientListItem>;

struct PatientDetail {
  Patient patient;
  std::vector<PrescriptionSummary> prescriptions;
  std::vector<CertificateSummary> certificates;
};

// Every key of `Patient`, then prescriptionCount and lastVisit.
void to_json(Json& j, const PatientListItem& item);
// {patient, prescriptions, certificates}.
void to_json(Json& j, const PatientDetail& detail);

}  // namespace velmora
