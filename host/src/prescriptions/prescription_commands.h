// The prescription commands: the searchable list, one prescription, the save,
// a copy as a new draft, and deletion.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/db_state.h"
#include "db/document_summaries.h"
#include "db/list_page.h"
#include "lib/command_error.h"
#include "lib/json.h"
#include "prescriptions/prescription.h"
#include "prescriptions/prescription_input.h"

namespace velmora {

// One page of the list and the number of all matching prescriptions.
using PrescriptionPage = ListPage<PrescriptionSummary>;

// Newest date first, then the greater id. `query` (trimmed) is looked for in
// the number and the patient's names and phone; `status` is matched exactly
// ("" for both). 20 rows when `limit` is absent, else 1 to 100.
Result<PrescriptionPage> list_prescriptions(DbState& db, std::string query, std::string status,
                                            std::optional<int64_t> limit,
                                            std::optional<int64_t> offset);

// The prescription with its patient and lines, or "Ordonnance introuvable.".
Result<PrescriptionDetail> get_prescription(DbState& db, int64_t id);

// Creates a prescription, or replaces one with all of its lines, and answers
// it as stored.
//
// The checks (lines, date, patient) run before anything is written. The
// number, the row and its lines are written in one immediate transaction, so a
// failure leaves no trace and two copies of the program sharing the file can't
// draw the same number. The connection is let go before the read-back.
//
// Exactly "draft" keeps a draft; any other status saves it as final (which
// needs at least one line with a name).
Result<PrescriptionDetail> save_prescription(DbState& db, PrescriptionInput input);

// A new draft dated today with the next number of the current year, the
// source's patient, texts, snapshot and lines; the source is left unchanged.
Result<PrescriptionDetail> duplicate_prescription(DbState& db, int64_t id);

// Removes the prescription and its lines; an unknown id is not an error.
Result<void> delete_prescription(DbState& db, int64_t id);

}  // namespace velmora
