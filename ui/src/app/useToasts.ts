// The page's toasts: the last few messages, each gone after its lifetime;
// clearing drops them all at once with their timers (a lock must not show
// what was said for the hidden screens).
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import type { ToastMessage, ToastTone, Toaster } from "./AppContext";

export const TOAST_LIFETIME_MS = 4_600;
const VISIBLE_TOASTS = 4;

export interface Toasts {
  toasts: ToastMessage[];
  toast: Toaster;
  clearToasts: () => void;
}

export function useToasts(): Toasts {
  const [toasts, setToasts] = useState<ToastMessage[]>([]);
  const counter = useRef(0);
  const timers = useRef(new Set<number>());

  const addToast = useCallback((tone: ToastTone, message: string) => {
    const id = ++counter.current;
    setToasts((list) => [...list.slice(-(VISIBLE_TOASTS - 1)), { id, tone, message }]);
    const timer = window.setTimeout(() => {
      timers.current.delete(timer);
      setToasts((list) => list.filter((t) => t.id !== id));
    }, TOAST_LIFETIME_MS);
    timers.current.add(timer);
  }, []);

  const toast = useMemo<Toaster>(
    () => ({
      success: (message) => addToast("success", message),
      error: (message) => addToast("error", message),
      info: (message) => addToast("info", message),
    }),
    [addToast],
  );

  const clearToasts = useCallback(() => {
    for (const timer of timers.current) window.clearTimeout(timer);
    timers.current.clear();
    setToasts([]);
  }, []);

  useEffect(
    () => () => {
      for (const timer of timers.current) window.clearTimeout(timer);
    },
    [],
  );

  return { toasts, toast, clearToasts };
}
