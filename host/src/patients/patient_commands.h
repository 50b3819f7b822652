// The patient commands: the searchable list, one patient with its documents,
// and creating, changing and deleting a patient. A patient who still has a
// prescription or a certificate is never deleted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "db/db_state.h"
#include "db/patient_record.h"
#include "lib/command_error.h"
#include "patients/patient_detail.h"
#include "patients/patient_input.h"
#include "patients/patient_list_item.h"

namespace velmora {

// Patients of whom each word of the query is in a name, the phone or the
// file number, without regard to case or accents (all when the query is
// blank): recently seen first for a blank query, else by name. `total` counts every match. limit: 50 when absent, 1 to 200;
// offset: 0 when absent or negative.
Result<PatientPage> list_patients(DbState& db, std::string query, std::optional<int64_t> limit,
                                  std::optional<int64_t> offset);

// The count of list_patients for a query of one word (?1 = the trimmed
// query, ?2 = the folded word's contains pattern): one pass of its search
// condition, the benchmarks' reference.
extern const std::string kCountPatients;

// The patient with every prescription and certificate, newest first.
Result<PatientDetail> get_patient(DbState& db, int64_t id);

// Stores a new patient (names required, optional texts trimmed, blank ones
// NULL) and answers it as stored.
Result<Patient> create_patient(DbState& db, PatientInput input);

// Replaces every field but the creation time and the legacy key.
Result<Patient> update_patient(DbState& db, int64_t id, PatientInput input);

// Removes a patient without documents; an unknown id is not an error.
Result<void> delete_patient(DbState& db, int64_t id);

}  // namespace velmora
