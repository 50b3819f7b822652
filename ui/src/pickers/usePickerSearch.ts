// The search cycle both pickers share: the typed text settles for 220 ms,
// and while the menu is open each settled text (and each opening) asks the
// host once. An answer whose text or open state has moved on is dropped, so
// only the last search is ever shown.
import { useEffect, useRef, useState, type RefObject } from "react";
import { errorMessage } from "../api/errors";
import type { ListPage } from "../api/types";
import { useDebounce } from "../lib/useDebounce";

export const PICKER_DEBOUNCE_MS = 220;

export interface PickerSearch<T> {
  debounced: string;
  items: T[];
  total: number;
  loading: boolean;
  error: string | null;
  /** The text of the last search that finished, answered or failed; null before any. */
  settledQuery: string | null;
}

/** Runs `search` for the settled text while `open`; `onAnswer` runs after each kept answer. */
export function usePickerSearch<T>(
  text: string,
  open: boolean,
  search: (query: string) => Promise<ListPage<T>>,
  onAnswer?: () => void,
): PickerSearch<T> {
  const debounced = useDebounce(text, PICKER_DEBOUNCE_MS);
  const [items, setItems] = useState<T[]>([]);
  const [total, setTotal] = useState(0);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [settledQuery, setSettledQuery] = useState<string | null>(null);
  const searchRef = useRef(search);
  searchRef.current = search;
  const onAnswerRef = useRef(onAnswer);
  onAnswerRef.current = onAnswer;

  useEffect(() => {
    if (!open) return;
    let live = true;
    setLoading(true);
    setError(null);
    searchRef.current(debounced).then(
      (page) => {
        if (!live) return;
        setItems(page.items);
        setTotal(page.total);
        setSettledQuery(debounced);
        onAnswerRef.current?.();
        setLoading(false);
      },
      (failure) => {
        if (!live) return;
        setError(errorMessage(failure));
        setSettledQuery(debounced);
        setLoading(false);
      },
    );
    return () => {
      live = false;
    };
  }, [debounced, open]);

  return { debounced, items, total, loading, error, settledQuery };
}

/** Calls `onOutside` for a mousedown anywhere in the document outside `ref`'s element, while `active`. */
export function useOutsideMouseDown(ref: RefObject<HTMLElement | null>, active: boolean, onOutside: () => void): void {
  const onOutsideRef = useRef(onOutside);
  onOutsideRef.current = onOutside;
  useEffect(() => {
    if (!active) return;
    const listener = (event: MouseEvent) => {
      const element = ref.current;
      if (element && event.target instanceof Node && element.contains(event.target)) return;
      onOutsideRef.current();
    };
    document.addEventListener("mousedown", listener);
    return () => document.removeEventListener("mousedown", listener);
  }, [ref, active]);
}
