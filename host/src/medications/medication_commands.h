// The medication catalogue's commands. Catalogue rows (the official list) can
// be listed and read; only the rows the user added can be changed or deleted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/db_state.h"
#include "db/list_page.h"
#include "lib/command_error.h"
#include "lib/json.h"
#include "medications/medication.h"
#include "medications/medication_input.h"

namespace velmora {

using MedicationPage = ListPage<Medication>;

// Matching rows (each word of the query inside the name, DCI or code,
// without regard to case or accents; category equal as given), exact code
// first, then names and DCIs that begin with the query, then the rest, by
// name and id; `total` counts every match. limit: 50 when absent, 1 to 500;
// offset: 0 when absent or negative.
Result<MedicationPage> list_medications(DbState& db, std::string query, std::string category,
                                        std::optional<int64_t> limit,
                                        std::optional<int64_t> offset);

// The count and the page of list_medications for a query of one word as
// statements, which give what the command's match in memory gives: the
// benchmark times them beside the command. ?1 = trimmed query, ?2 = the
// folded word's contains pattern, ?3 = category; the page adds ?4 = the
// folded query's prefix pattern, ?5 = page size and ?6 = start.
extern const std::string kCountMedications;
extern const std::string kMedicationPage;

// "Médicament introuvable." when no row has that id.
Result<Medication> get_medication(DbState& db, int64_t id);

// Adds a user's row (isCustom true) and answers it as stored.
Result<Medication> create_medication(DbState& db, MedicationInput input);

// Replaces every field of a user's row; catalogue rows are refused.
Result<Medication> update_medication(DbState& db, int64_t id, MedicationInput input);

// Removes a user's row; catalogue rows are refused.
Result<void> delete_medication(DbState& db, int64_t id);

}  // namespace velmora
