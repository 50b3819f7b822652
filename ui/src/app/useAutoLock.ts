// The inactivity lock: while it is active, the user's own input on the window
// pushes the deadline back, and a check locks once the limit has passed. The
// check runs on a period, on window focus and when the document becomes
// visible again. Events that a script makes (isTrusted false) are not the
// user and push nothing back.
//
// While held (a print dialog is open over the page, which hears nothing of
// the user meanwhile), the check never locks, but the clock keeps running:
// the time spent in the dialog counts as inactivity, and the check runs as
// soon as the hold ends. The host closes a dialog still open at the deadline
// (see remainingMs), so the lock then comes at once. Nothing counts as
// activity while held: the view makes a mouse move of its own as the dialog
// opens and closes over it, which is not the user's.
import { useCallback, useEffect, useLayoutEffect, useRef } from "react";

export const AUTO_LOCK_CHECK_MS = 15_000;
export const ACTIVITY_EVENTS = ["mousedown", "mousemove", "keydown", "touchstart", "scroll", "wheel"] as const;

export interface AutoLock {
  /** The milliseconds left before the lock (0 once due), or null while no lock is counting. */
  remainingMs: () => number | null;
}

/**
 * Calls `onIdle` once idle for `minutes`; inactive when `active` is false or
 * minutes is 0. The clock starts afresh whenever `active` or `minutes` changes.
 */
export function useAutoLock(active: boolean, minutes: number, onIdle: () => void, held = false): AutoLock {
  const onIdleRef = useRef(onIdle);
  onIdleRef.current = onIdle;
  const heldRef = useRef(held);
  heldRef.current = held;
  // The running lock's deadline inputs, or null while none runs.
  const running = useRef<{ limit: number; lastActivity: number; check: () => void } | null>(null);

  useEffect(() => {
    if (!active || minutes <= 0) return;
    const state = {
      limit: minutes * 60_000,
      lastActivity: Date.now(),
      check: () => {
        if (!heldRef.current && Date.now() - state.lastActivity >= state.limit) onIdleRef.current();
      },
    };
    running.current = state;
    const markActivity = (event: Event) => {
      if (event.isTrusted && !heldRef.current) state.lastActivity = Date.now();
    };
    const onVisibility = () => {
      if (!document.hidden) state.check();
    };
    for (const name of ACTIVITY_EVENTS) window.addEventListener(name, markActivity, { passive: true });
    window.addEventListener("focus", state.check);
    document.addEventListener("visibilitychange", onVisibility);
    const interval = window.setInterval(state.check, AUTO_LOCK_CHECK_MS);
    return () => {
      running.current = null;
      for (const name of ACTIVITY_EVENTS) window.removeEventListener(name, markActivity);
      window.removeEventListener("focus", state.check);
      document.removeEventListener("visibilitychange", onVisibility);
      window.clearInterval(interval);
    };
  }, [active, minutes]);

  // The end of a hold checks at once, before the view's own mouse move as the
  // dialog goes can count: the dialog may have outlasted the delay.
  useLayoutEffect(() => {
    if (!held) running.current?.check();
  }, [held]);

  const remainingMs = useCallback(() => {
    const state = running.current;
    if (state === null) return null;
    return Math.max(0, state.limit - (Date.now() - state.lastActivity));
  }, []);

  return { remainingMs };
}
