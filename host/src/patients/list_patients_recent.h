// The ids of one page of the patients list in its "recently seen first" order:
// patients with a prescription or certificate first, by their latest document
// date (newest first), then by latest change and newest id; then the patients
// never seen, by latest change and newest id.
//
// The order is read from the documents' date indexes, newest first, and stops
// once the page is filled and the last date reached is complete, so a first
// page reads a few days of documents instead of every patient's history. The
// patients' change times are read one by one for a first page, and in one
// pass for a deep one, which sees most patients. The caller holds the
// connection.
#pragma once

#include <cstdint>
#include <vector>

#include "db/db_state.h"
#include "lib/command_error.h"

namespace velmora {

Result<std::vector<int64_t>> recent_patient_ids(const DbLock& lock, int64_t limit, int64_t offset);

}  // namespace velmora
