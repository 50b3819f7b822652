/*
 * Writes Stats as a JSON object: the five counts under camelCase keys in a fixed order, then the
 * recent summaries under "recent" through write_summaries.
 */
#include "dashboard/stats.h"

namespace velmora {

void to_json(Json& j, const Stats& stats) {
  j = Json::object();
  j["patientCount"] = stats.patient_count;
  j["prescriptionCount"] = stats.prescription_count;
  j["certificateCount"] = stats.certificate_count;
  j["todayCount"] = stats.today_count;
  j["medicationCount"] = stats.medication_count;
  write_summaries(j, "recent", stats.recent);
}

}  // namespace velmora
