// The inactivity lock: while it is active, activity on the window pushes the
// deadline back, and a check locks once the limit has passed. The check runs
// on a period, on window focus and when the document becomes visible again.
import { useEffect } from "react";

export const AUTO_LOCK_CHECK_MS = 15_000;
export const ACTIVITY_EVENTS = ["mousedown", "mousemove", "keydown", "touchstart", "scroll", "wheel"] as const;

/** Calls `onIdle` once idle for `minutes`; inactive when `active` is false or minutes is 0. */
export function useAutoLock(active: boolean, minutes: number, onIdle: () => void): void {
  useEffect(() => {
    if (!active || minutes <= 0) return;
    const limit = minutes * 60_000;
    let lastActivity = Date.now();
    const markActivity = () => {
      lastActivity = Date.now();
    };
    const check = () => {
      if (Date.now() - lastActivity >= limit) onIdle();
    };
    const onVisibility = () => {
      if (!document.hidden) check();
    };
    for (const name of ACTIVITY_EVENTS) window.addEventListener(name, markActivity, { passive: true });
    window.addEventListener("focus", check);
    document.addEventListener("visibilitychange", onVisibility);
    const interval = window.setInterval(check, AUTO_LOCK_CHECK_MS);
    return () => {
      for (const name of ACTIVITY_EVENTS) window.removeEventListener(name, markActivity);
      window.removeEventListener("focus", check);
      document.removeEventListener("visibilitychange", onVisibility);
      window.clearInterval(interval);
    };
  }, [active, minutes, onIdle]);
}
