#include <algorithm>

#include "db/helpers.h"
#include "db/statement.h"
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

void to_json(Json& j, const MedicationPage& page) {
  j = Json::object();
  j["items"] = page.items;
  j["total"] = page.total;
}

Result<MedicationPage> list_medications(DbState& db, std::string query, std::string category,
                                        std::optional<int64_t> limit,
                                        std::optional<int64_t> offset) {
  DbLock lock = lock_db(db);
  const std::string trimmed = trim(query);
  const std::string contains = like_pattern(trimmed);
  const std::string prefix = prefix_pattern(trimmed);
  const int64_t page_size = limit ? std::clamp<int64_t>(*limit, 1, 500) : 50;
  const int64_t start = offset ? std::max<int64_t>(*offset, 0) : 0;

  MedicationPage page;
  auto count = Statement::prepare(lock.conn(), kCountMedications);
  if (!count) return std::unexpected(count.error());
  count->bind(1, trimmed).bind(2, contains).bind(3, category);
  auto counted = count->step();
  if (!counted) return std::unexpected(counted.error());
  if (*counted) page.total = count->int64(0);

  auto rows = Statement::prepare(lock.conn(), kMedicationPage);
  if (!rows) return std::unexpected(rows.error());
  rows->bind(1, trimmed).bind(2, contains).bind(3, category).bind(4, prefix);
  rows->bind(5, page_size).bind(6, start);
  for (;;) {
    auto more = rows->step();
    if (!more) return std::unexpected(more.error());
    if (!*more) break;
    page.items.push_back(Medication::from_row(*rows));
  }
  return page;
}

}  // namespace velmora
