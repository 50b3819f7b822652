// Holding a fast-changing value back until it settles (search fields).
import { useEffect, useState } from "react";

/** The delay every search field waits after the last keystroke. */
export const SEARCH_DEBOUNCE_MS = 250;

/** The value, updated only once it has stayed unchanged for `delay` ms. */
export function useDebounce<T>(value: T, delay = SEARCH_DEBOUNCE_MS): T {
  const [settled, setSettled] = useState(value);
  useEffect(() => {
    const timer = window.setTimeout(() => setSettled(value), delay);
    return () => window.clearTimeout(timer);
  }, [value, delay]);
  return settled;
}
