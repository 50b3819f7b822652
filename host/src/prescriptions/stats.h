// `get_stats`: the dashboard's counts and its six most recent prescriptions,
// all read under one hold of the connection so that they agree.
#pragma once

#include <cstdint>
#include <vector>

#include "db/db_state.h"
#include "db/records.h"
#include "lib/command_error.h"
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

// The first failing query ends the command with the database's text.
Result<Stats> get_stats(DbState& db);

}  // namespace velmora
