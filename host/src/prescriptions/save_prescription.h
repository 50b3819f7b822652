// `save_prescription`: creates a prescription, or replaces one with all of its
// lines, and answers it as stored.
//
// The checks (lines, date, patient) run before anything is written. The
// number, the row and its lines are written in one immediate transaction, so a
// failure leaves no trace and two copies of the program sharing the file can't
// draw the same number. The connection is let go before the read-back.
#pragma once

#include "db/db_state.h"
#include "lib/command_error.h"
#include "prescriptions/prescription.h"
#include "prescriptions/prescription_input.h"

namespace velmora {

// Exactly "draft" keeps a draft; any other status saves it as final (which
// needs at least one line with a name).
Result<PrescriptionDetail> save_prescription(DbState& db, PrescriptionInput input);

}  // namespace velmora
