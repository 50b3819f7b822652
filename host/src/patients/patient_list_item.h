// One line of the patient list (the patient with its visits) and a page of
// them, as list_patients answers them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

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

// Every key of `Patient`, then prescriptionCount and lastVisit.
void to_json(Json& j, const PatientListItem& item);

}  // namespace velmora
