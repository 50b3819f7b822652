/*
 * Searches the medication catalogue in memory. current_keys loads the id, code, name, category and
 * three stored search keys of every row, caches them in the lock's state, and reloads only when
 * file_version changes. search_catalogue keeps the entries of the requested category whose keys
 * contain every folded query word. It ranks them as exact code, then name start, then dci start,
 * then the rest, and returns the total with the ids of one page. The page is ordered by rank, then
 * by name ignoring ASCII case, then by id.
 */
#include "medications/catalogue_search.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "db/statement.h"
#include "db/text_rules.h"
#include "lib/ascii_text.h"
#include "lib/search_fold.h"

namespace velmora {
namespace {

constexpr char kCatalogueKeys[] =
    "SELECT id, code, name, category, name_key, dci_key, code_key FROM medications ORDER BY id";

// Stored keys are ASCII-lowered here, just as the query words and start are in search_catalogue,
// so both sides pass through the same last step.
std::optional<std::string> lowered_key(const Statement& row, int column) {
  auto key = row.optional_text(column);
  if (key) *key = ascii_lowered(*key);
  return key;
}

Result<std::shared_ptr<const CatalogueKeys>> current_keys(const DbLock& lock) {
  auto version = file_version(lock);
  if (!version) return std::unexpected(version.error());
  std::shared_ptr<const CatalogueKeys>& kept = lock.state().catalogue;
  // A cache from the same file version is shared as it is; any change of version rebuilds the
  // whole list.
  if (kept && kept->version == *version) return kept;
  auto rows = Statement::prepare(lock.conn(), kCatalogueKeys);
  if (!rows) return std::unexpected(rows.error());
  auto keys = std::make_shared<CatalogueKeys>();
  keys->version = *version;
  for (;;) {
    auto row = rows->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) break;
    keys->entries.push_back({rows->int64(0), rows->text(1), rows->text(2), rows->text(3),
                             lowered_key(*rows, 4), lowered_key(*rows, 5), lowered_key(*rows, 6)});
  }
  // The cache is replaced only after every row was read, so a failed step leaves the previous
  // cache in place.
  kept = std::move(keys);
  return kept;
}

bool holds(const std::optional<std::string>& key, std::string_view word) {
  return key && key->find(word) != std::string::npos;
}

bool begins(const std::optional<std::string>& key, std::string_view start) {
  return key && key->starts_with(start);
}

struct Match {
  int rank;
  const CatalogueKeys::Entry* entry;
};

}  // namespace

Result<CatalogueMatches> search_catalogue(const DbLock& lock, std::string_view query,
                                          std::string_view category, int64_t limit,
                                          int64_t offset) {
  auto keys = current_keys(lock);
  if (!keys) return std::unexpected(keys.error());
  const std::string trimmed = search_text(query);
  std::vector<std::string> words = search_words(trimmed);
  for (std::string& word : words) word = ascii_lowered(word);
  const std::string start = ascii_lowered(search_fold(trimmed));
  std::vector<Match> matches;
  for (const CatalogueKeys::Entry& e : (*keys)->entries) {
    // An empty category means every category.
    if (!category.empty() && e.category != category) continue;
    const bool every_word = std::all_of(words.begin(), words.end(), [&](const std::string& w) {
      return holds(e.name_key, w) || holds(e.dci_key, w) || holds(e.code_key, w);
    });
    if (!every_word) continue;
    // The code is compared with the trimmed query as typed, not as folded, so only an exact code
    // match ranks 0.
    const int rank = !trimmed.empty() && e.code == trimmed ? 0
                     : begins(e.name_key, start)           ? 1
                     : begins(e.dci_key, start)            ? 2
                                                           : 3;
    matches.push_back({rank, &e});
  }
  CatalogueMatches found;
  found.total = static_cast<int64_t>(matches.size());
  // With total 30, offset 25 and limit 10, first is 25 and last is min(5, 10) + 25 = 30; an offset
  // past the end gives an empty page.
  const auto first = static_cast<size_t>(std::min<int64_t>(offset, found.total));
  const auto last = static_cast<size_t>(std::min<int64_t>(found.total - int64_t(first), limit)) + first;
  const auto before = [](const Match& a, const Match& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    if (int c = compare_ignoring_ascii_case(a.entry->name, b.entry->name); c != 0) return c < 0;
    // The id breaks ties, so the order, and with it each page, is the same on every call.
    return a.entry->id < b.entry->id;
  };
  // Only the first `last` matches are sorted, which is enough: matches before `first` must be in
  // their right places for the page to start at the right one.
  std::partial_sort(matches.begin(), matches.begin() + long(last), matches.end(), before);
  for (size_t i = first; i < last; i++) found.page.push_back(matches[i].entry->id);
  return found;
}

}  // namespace velmora
