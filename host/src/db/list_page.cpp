/*
 * Helpers for paged lists that clamp the requested limit and offset, count matching rows and
 * prepare the page statement. Both queries bind the same filter texts from position 1 onward, so
 * the count and page SQL must use those placeholders in the same order.
 */
#include "db/list_page.h"

#include <algorithm>

namespace velmora {

int64_t page_limit(std::optional<int64_t> limit, int64_t fallback, int64_t most) {
  // An absent limit takes fallback without clamping. A limit of 0 gives 1, and 500 with most at
  // 100 gives 100.
  return limit ? std::clamp<int64_t>(*limit, 1, most) : fallback;
}

int64_t page_offset(std::optional<int64_t> offset) {
  return offset ? std::max<int64_t>(*offset, 0) : 0;
}

Result<int64_t> count_matches(const DbLock& lock, std::string_view count_sql,
                              const PageTexts& filter) {
  auto count = Statement::prepare(lock.conn(), count_sql);
  if (!count) return std::unexpected(count.error());
  int index = 1;
  for (std::string_view text : filter) count->bind(index++, text);
  return count->first_integer();
}

Result<Statement> prepare_page(const DbLock& lock, std::string_view page_sql,
                               const PageTexts& filter, const PageTexts& page_only, int64_t limit,
                               int64_t offset) {
  auto rows = Statement::prepare(lock.conn(), page_sql);
  if (!rows) return std::unexpected(rows.error());
  int index = 1;
  for (std::string_view text : filter) rows->bind(index++, text);
  for (std::string_view text : page_only) rows->bind(index++, text);
  // Limit and offset take the two positions after all the texts, in that order, so they must be
  // the page SQL's last two placeholders.
  rows->bind(index, limit).bind(index + 1, offset);
  return rows;
}

}  // namespace velmora
