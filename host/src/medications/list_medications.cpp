#include "db/list_page.h"
#include "db/search_keys.h"
#include "db/statement.h"
#include "db/text_rules.h"
#include "lib/search_fold.h"
#include "medications/catalogue_search.h"
#include "medications/medication_commands.h"

namespace velmora {
namespace {

// One word of the search, as ?W, in the name, the DCI or the code.
constexpr char kMedicationHasWord[] =
    R"(name_key LIKE ?W ESCAPE '\' OR dci_key LIKE ?W ESCAPE '\' OR code_key LIKE ?W ESCAPE '\')";

// ?1 = trimmed query, ?2 ... ?n+1 = the words' patterns, then the category.
std::string medication_filter(size_t words) {
  return "WHERE " + every_word(kMedicationHasWord, 2, words) + " AND (" +
         parameter(static_cast<int>(words) + 2) + " = '' OR category = " +
         parameter(static_cast<int>(words) + 2) + ")";
}

std::string count_medications(size_t words) {
  return "SELECT COUNT(*) FROM medications " + medication_filter(words);
}

// After the category: the folded query's prefix pattern, the page size and
// the start. The id last keeps pages apart when two rows share a rank and a
// name, as some catalogue names repeat. A search is matched in memory
// (catalogue_search.h), in this order.
std::string medication_page(size_t words) {
  const int prefix = static_cast<int>(words) + 3;
  return std::string("SELECT ") + kMedicationColumns + " FROM medications " +
         medication_filter(words) + " ORDER BY CASE WHEN ?1 <> '' AND code = ?1 THEN 0" +
         " WHEN name_key LIKE " + parameter(prefix) + R"( ESCAPE '\' THEN 1)" +
         " WHEN dci_key LIKE " + parameter(prefix) + R"( ESCAPE '\' THEN 2)" +
         " ELSE 3 END, name COLLATE NOCASE, id LIMIT " + parameter(prefix + 1) + " OFFSET " +
         parameter(prefix + 2);
}

// The escaped text followed by one percent sign: keys that begin with it.
std::string prefix_pattern(std::string_view text) { return like_pattern(text).substr(1); }

}  // namespace

const std::string kCountMedications = count_medications(1);
const std::string kMedicationPage = medication_page(1);

Result<MedicationPage> list_medications(DbState& db, std::string query, std::string category,
                                        std::optional<int64_t> limit,
                                        std::optional<int64_t> offset) {
  DbLock lock = lock_db(db);
  const std::string trimmed = search_text(query);
  const int64_t size = page_limit(limit, 50, 500);
  const int64_t start = page_offset(offset);
  if (search_words(trimmed).empty()) {
    const std::string prefix = prefix_pattern(search_fold(trimmed));
    return read_list_page<Medication>(lock, count_medications(0), medication_page(0), size, start,
                                      {trimmed, category}, {prefix});
  }
  // The keys and the rows of one snapshot: the file is shared with any other
  // program that opens it.
  auto snapshot = Transaction::begin(lock.conn());
  if (!snapshot) return std::unexpected(snapshot.error());
  auto found = search_catalogue(lock, trimmed, category, size, start);
  if (!found) return std::unexpected(found.error());
  MedicationPage page;
  page.total = found->total;
  for (int64_t id : found->page) {
    auto row = read_medication(lock.conn(), id);
    if (!row) return std::unexpected(row.error());
    page.items.push_back(std::move(*row));
  }
  return page;
}

}  // namespace velmora
