// Holding a fast-changing value back until it settles (search fields).
import { useEffect, useState } from "react";

/** The value, updated only once it has stayed unchanged for `delay` ms. */
export function useDebounce<T>(value: T, delay = 250): T {
  const [settled, setSettled] = useState(value);
  useEffect(() => {
    const timer = window.setTimeout(() => setSettled(value), delay);
    return () => window.clearTimeout(timer);
  }, [value, delay]);
  return settled;
}
