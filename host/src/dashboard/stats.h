// The dashboard's answer: the counts of the practice's records and its most
// recent prescriptions.
#pragma once

#include <cstdint>
#include <vector>

#include "db/document_summaries.h"
#include "lib/json.h"

namespace velmora {

struct Stats {
  int64_t patient_count = 0;
  int64_t prescription_count = 0;  // drafts included
  int64_t certificate_count = 0;
  int64_t today_count = 0;         // prescriptions dated today, of either status
  int64_t medication_count = 0;    // the whole catalogue
  std::vector<PrescriptionSummary> recent;  // newest date, then greatest id, first
};

void to_json(Json& j, const Stats& stats);

}  // namespace velmora
