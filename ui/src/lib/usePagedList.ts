// A list asked from the host a page at a time: the search text held back
// until typing settles, the page index that goes back to the first page when
// the search or a filter changes, and the load of the page shown.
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

export interface PagedList<T> {
  search: string;
  setSearch: (search: string) => void;
  /** The settled search the list was asked with. */
  query: string;
  page: number;
  setPage: (page: number) => void;
  list: AsyncState<ListPage<T>>;
  items: T[];
  total: number;
  /** Loading with nothing shown yet. */
  firstLoad: boolean;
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

  const list = useAsync(() => load(query, pageSize, page * pageSize), [query, ...filters, page, ...deps]);
  const items = list.data?.items ?? [];
  const total = list.data?.total ?? 0;

  if (keepWithinTotal) {
    const fittingPage = pageWithinTotal(page, total, pageSize);
    if (fittingPage !== page) setPage(fittingPage);
  }

  return { search, setSearch, query, page, setPage, list, items, total, firstLoad: list.loading && list.data === null };
}
