// One page of a searchable list and the number of all its matches, with the
// page size and start rules that every list command applies the same way.
//
// A list command has two statements over the same filter: one that counts the
// matches and one that reads a page of them, whose last two parameters are the
// page size and the start.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "db/db_state.h"
#include "db/row_reader.h"
#include "db/statement.h"
#include "lib/command_error.h"
#include "lib/json.h"

namespace velmora {

template <class Rec>
struct ListPage {
  std::vector<Rec> items;
  int64_t total = 0;
};

// {items, total}.
template <class Rec>
void to_json(Json& j, const ListPage<Rec>& page) {
  j = Json::object();
  j["items"] = page.items;
  j["total"] = page.total;
}

// `fallback` when absent, else `limit` held between 1 and `most`.
int64_t page_limit(std::optional<int64_t> limit, int64_t fallback, int64_t most);

// 0 when absent or negative.
int64_t page_offset(std::optional<int64_t> offset);

// Texts bound in order; the lists' own, or the patterns of a search's words.
using PageTexts = std::vector<std::string_view>;

// The number that `count_sql` gives with `filter` bound as ?1, ?2 ...
Result<int64_t> count_matches(const DbLock& lock, std::string_view count_sql,
                              const PageTexts& filter);

// `page_sql` prepared with `filter`, then `page_only`, then `limit` and
// `offset` bound in that order from ?1.
Result<Statement> prepare_page(const DbLock& lock, std::string_view page_sql,
                               const PageTexts& filter, const PageTexts& page_only, int64_t limit,
                               int64_t offset);

// Counts the matches and reads one page of them with Rec::from_row (see
// count_matches and prepare_page). The caller holds the connection.
template <class Rec>
Result<ListPage<Rec>> read_list_page(const DbLock& lock, std::string_view count_sql,
                                     std::string_view page_sql, int64_t limit, int64_t offset,
                                     const PageTexts& filter, const PageTexts& page_only = {}) {
  auto total = count_matches(lock, count_sql, filter);
  if (!total) return std::unexpected(total.error());
  auto rows = prepare_page(lock, page_sql, filter, page_only, limit, offset);
  if (!rows) return std::unexpected(rows.error());
  auto items = read_all<Rec>(*rows);
  if (!items) return std::unexpected(items.error());
  return ListPage<Rec>{std::move(*items), *total};
}

// The same for a page statement that gives the number of all the matches in
// a column named total, so that they are found once: `count_sql` runs only
// for a page past the last match, which tells nothing of their number.
template <class Rec>
Result<ListPage<Rec>> read_counted_page(const DbLock& lock, std::string_view count_sql,
                                        std::string_view page_sql, int64_t limit, int64_t offset,
                                        const PageTexts& filter, const PageTexts& page_only = {}) {
  auto rows = prepare_page(lock, page_sql, filter, page_only, limit, offset);
  if (!rows) return std::unexpected(rows.error());
  ListPage<Rec> page;
  const int total = rows->column("total");
  for (;;) {
    auto row = rows->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) break;
    auto item = Rec::from_row(*rows);
    if (!item) return std::unexpected(item.error());
    page.items.push_back(std::move(*item));
    page.total = rows->int64(total);
  }
  if (page.items.empty() && offset > 0) {
    auto counted = count_matches(lock, count_sql, filter);
    if (!counted) return std::unexpected(counted.error());
    page.total = *counted;
  }
  return page;
}

}  // namespace velmora
