// The dashboard's command: the practice's counts at a glance.
#pragma once

#include "dashboard/stats.h"
#include "db/db_state.h"
#include "lib/command_error.h"

namespace velmora {

// The dashboard's counts and its six most recent prescriptions, all read under
// one hold of the connection so that they agree. The first failing query ends
// the command with the database's text.
Result<Stats> get_stats(DbState& db);

}  // namespace velmora
