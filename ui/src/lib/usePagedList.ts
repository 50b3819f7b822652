// A list asked from the host a page at a time: the search text held back
// until typing settles, the page index that goes back to the first page when
// the search or a filter changes, and the load of the page shown. Each
// answer remembers the request it answers, so that rows of an earlier search
// or page are never shown as the answer to a request that failed.
import { useState, type DependencyList } from "react";
import type { ListPage } from "../api/types";
import { useAsync, type AsyncState } from "./useAsync";
import { SEARCH_DEBOUNCE_MS, useDebounce } from "./useDebounce";

export interface PagedListOptions<T> {
  pageSize: number;
  /** The list's conditions besides the search, in a fixed order. */
  filters?: readonly string[];
  /** Asks the host for one page of the list. */
  load: (query: string, limit: number, offset: number) => Promise<ListPage<T>>;
  /** Other reasons to load again, such as the root's refreshKey. */
  deps?: DependencyList;
  /** Whether a page left past the end (after deletions) moves back to the last page. */
  keepWithinTotal?: boolean;
}

/** An answer with the request (search, filters and page) it answers. */
export interface AnsweredPage<T> {
  request: string;
  page: ListPage<T>;
}

export interface PagedList<T> {
  search: string;
  setSearch: (search: string) => void;
  /** The settled search the list was asked with. */
  query: string;
  page: number;
  setPage: (page: number) => void;
  list: AsyncState<AnsweredPage<T>>;
  items: T[];
  total: number;
  /** Loading with nothing shown yet. */
  firstLoad: boolean;
  /**
   * The last load failed and no rows answer its request (nothing was ever
   * shown, or only rows of another search or page): no rows, count or
   * empty state may stand for the list.
   */
  failed: boolean;
}

/**
 * The page to show instead of `page` when it lies past the end of the list
 * (as after deletions): the last page; otherwise `page` itself.
 */
export function pageWithinTotal(page: number, total: number, pageSize: number): number {
  if (total > 0 && page > 0 && page * pageSize >= total) {
    return Math.max(0, Math.ceil(total / pageSize) - 1);
  }
  return page;
}

/** The state of a searched, filtered and paged list; loads again when the query, a filter, the page or `deps` change. */
export function usePagedList<T>({ pageSize, filters = [], load, deps = [], keepWithinTotal = false }: PagedListOptions<T>): PagedList<T> {
  const [search, setSearch] = useState("");
  const [page, setPage] = useState(0);
  const query = useDebounce(search, SEARCH_DEBOUNCE_MS);

  // A new search or filter starts from the first page; set during render so
  // that the list is asked once, with the new condition and page 0 together.
  const conditionKey = [query, ...filters].join("\u0000");
  const [pagedBy, setPagedBy] = useState(conditionKey);
  if (pagedBy !== conditionKey) {
    setPagedBy(conditionKey);
    setPage(0);
  }

  const request = `${conditionKey}\u0000${page}`;
  const list = useAsync(
    () => load(query, pageSize, page * pageSize).then((answer) => ({ request, page: answer })),
    [query, ...filters, page, ...deps],
  );
  const items = list.data?.page.items ?? [];
  const total = list.data?.page.total ?? 0;
  const failed = list.error !== null && list.data?.request !== request;

  if (keepWithinTotal) {
    const fittingPage = pageWithinTotal(page, total, pageSize);
    if (fittingPage !== page) setPage(fittingPage);
  }

  return { search, setSearch, query, page, setPage, list, items, total, firstLoad: list.loading && list.data === null, failed };
}
