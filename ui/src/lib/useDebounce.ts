// Holding a fast-changing value back until it settles (search fields). What
// settles starts a search on the host, so the wait is held while the page is
// locked and runs its whole delay again once the page is unlocked.
import { useEffect, useState } from "react";
import { useHostTimersPaused } from "./hostTimers";

/** The delay every search field waits after the last keystroke. */
export const SEARCH_DEBOUNCE_MS = 250;

/** The value, updated only once it has stayed unchanged for `delay` ms (not counting time locked). */
export function useDebounce<T>(value: T, delay = SEARCH_DEBOUNCE_MS): T {
  const [settled, setSettled] = useState(value);
  const paused = useHostTimersPaused();
  useEffect(() => {
    if (paused) return;
    const timer = window.setTimeout(() => setSettled(value), delay);
    return () => window.clearTimeout(timer);
  }, [value, delay, paused]);
  return settled;
}
