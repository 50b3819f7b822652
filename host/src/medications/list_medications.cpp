#include "db/helpers.h"
#include "db/list_page.h"
#include "medications/medication_commands.h"

namespace velmora {
namespace {

// ?1 = trimmed query, ?2 = contains pattern, ?3 = category.
const std::string kMedicationFilter =
    R"(WHERE (?1 = '' OR name LIKE ?2 ESCAPE '\' OR dci LIKE ?2 ESCAPE '\')"
    R"( OR code LIKE ?2 ESCAPE '\') AND (?3 = '' OR category = ?3))";

}  // namespace

const std::string kCountMedications = "SELECT COUNT(*) FROM medications " + kMedicationFilter;

// The id last keeps pages apart when two rows share a rank and a name, as
// some catalogue names repeat.
const std::string kMedicationPage =
    std::string("SELECT ") + kMedicationColumns + " FROM medications " + kMedicationFilter +
    R"( ORDER BY CASE WHEN ?1 <> '' AND code = ?1 THEN 0)"
    R"( WHEN lower(name) LIKE lower(?4) ESCAPE '\' THEN 1)"
    R"( WHEN lower(dci) LIKE lower(?4) ESCAPE '\' THEN 2)"
    R"( ELSE 3 END, name COLLATE NOCASE, id LIMIT ?5 OFFSET ?6)";

namespace {

// The escaped text followed by one percent sign: rows that begin with it.
std::string prefix_pattern(const std::string& trimmed) {
  std::string contains = like_pattern(trimmed);
  return contains.substr(1);
}

}  // namespace

Result<MedicationPage> list_medications(DbState& db, std::string query, std::string category,
                                        std::optional<int64_t> limit,
                                        std::optional<int64_t> offset) {
  DbLock lock = lock_db(db);
  const std::string trimmed = search_text(query);
  const std::string contains = like_pattern(trimmed);
  const std::string prefix = prefix_pattern(trimmed);
  return read_list_page<Medication>(lock, kCountMedications, kMedicationPage,
                                    page_limit(limit, 50, 500), page_offset(offset),
                                    {trimmed, contains, category}, {prefix});
}

}  // namespace velmora
