#include "db/helpers.h"
#include "db/list_page.h"
#include "db/records.h"
#include "patients/patient_commands.h"

namespace velmora {
namespace {

// ?1 = trimmed query, ?2 = its contains pattern.
const std::string kPatientFilter =
    R"(?1 = '' OR (first_name || ' ' || last_name) LIKE ?2 ESCAPE '\')"
    R"( OR first_name LIKE ?2 ESCAPE '\' OR last_name LIKE ?2 ESCAPE '\')"
    R"( OR COALESCE(phone, '') LIKE ?2 ESCAPE '\')"
    R"( OR COALESCE(clinical_record, '') LIKE ?2 ESCAPE '\')";

// Filtering inside `base` keeps the per-patient sub-queries to the matches.
const std::string kPatientBase =
    std::string("WITH base AS (SELECT ") + kPatientColumns +
    ", (SELECT COUNT(*) FROM prescriptions r WHERE r.patient_id = patients.id)"
    " AS prescription_count"
    ", NULLIF(MAX("
    "COALESCE((SELECT MAX(r.date) FROM prescriptions r WHERE r.patient_id = patients.id), ''), "
    "COALESCE((SELECT MAX(c.date) FROM certificates c WHERE c.patient_id = patients.id), '')"
    "), '') AS last_visit FROM patients WHERE " +
    kPatientFilter + ") SELECT " + kPatientColumns +
    ", prescription_count, last_visit FROM base ";

}  // namespace

const std::string kCountPatients = "SELECT COUNT(*) FROM patients WHERE " + kPatientFilter;

// Without a query: patients seen most recently first, then the never-seen ones
// by latest change.
const std::string kRecentPatientsPage =
    kPatientBase +
    "ORDER BY CASE WHEN last_visit IS NULL THEN 1 ELSE 0 END, last_visit DESC, "
    "updated_at DESC, id DESC LIMIT ?3 OFFSET ?4";

const std::string kPatientsByNamePage =
    kPatientBase +
    "ORDER BY last_name COLLATE NOCASE, first_name COLLATE NOCASE, id LIMIT ?3 OFFSET ?4";

Result<PatientPage> list_patients(DbState& db, std::string query, std::optional<int64_t> limit,
                                  std::optional<int64_t> offset) {
  DbLock lock = lock_db(db);
  const std::string trimmed = trim(query);
  const std::string pattern = like_pattern(trimmed);
  return read_list_page<PatientListItem>(
      lock, kCountPatients, trimmed.empty() ? kRecentPatientsPage : kPatientsByNamePage,
      page_limit(limit, 50, 200), page_offset(offset), {trimmed, pattern});
}

}  // namespace velmora
