// The access protection as the root holds it: the last status, its loading
// and error, the page's unlocked flag, the screen they choose, lockApp and
// the inactivity lock. A lock hides the application frame and keeps it: the
// frame opened before a lock stays mounted under the unlock screen, so that
// what was being typed is there again after the code. Any other screen
// (loading, error, first use) drops the frame, so what follows it starts
// afresh.
import { useCallback, useRef, useState } from "react";
import { api } from "../api/api";
import { errorMessage } from "../api/errors";
import type { AuthStatus } from "../api/types";
import type { LockReason } from "./AppContext";
import { useAutoLock } from "./useAutoLock";

export type ProtectionScreen = "loading" | "error" | "setup" | "unlock" | "open";

export interface ProtectionOptions {
  /** The root's own part of a lock (confirmation, print, toasts); called after the page is marked locked. */
  onLock: (reason: LockReason) => void;
  /** While true the inactivity lock waits (the print dialog is open); its clock runs on meanwhile. */
  holdAutoLock: boolean;
}

export interface Protection {
  auth: AuthStatus | null;
  authError: string | null;
  authUnlocked: boolean;
  screen: ProtectionScreen;
  /** Whether the application frame is mounted: open, or held under the unlock screen after a lock. */
  frameMounted: boolean;
  reloadAuth: () => Promise<void>;
  applyAuthStatus: (status: AuthStatus) => void;
  /** A successful setup or unlock: the page is unlocked whatever came before. */
  unlockWith: (status: AuthStatus) => void;
  /** A status that changes nothing of the lock (failed attempts, a lockout). */
  setStatus: (status: AuthStatus) => void;
  lockApp: (reason?: LockReason) => void;
  /** The milliseconds left before the inactivity lock, or null while none is counting. */
  autoLockInMs: () => number | null;
}

export function useProtection({ onLock, holdAutoLock }: ProtectionOptions): Protection {
  const [auth, setAuth] = useState<AuthStatus | null>(null);
  const [authLoading, setAuthLoading] = useState(true);
  const [authError, setAuthError] = useState<string | null>(null);
  const [authUnlocked, setAuthUnlocked] = useState(false);
  // Set by a lock of the open frame, cleared by any screen but the unlock one.
  const [frameHeld, setFrameHeld] = useState(false);
  const onLockRef = useRef(onLock);
  onLockRef.current = onLock;

  const reloadAuth = useCallback(async () => {
    setAuthLoading(true);
    try {
      const status = await api.getAuthStatus();
      setAuth(status);
      setAuthError(null);
    } catch (failure) {
      setAuthError(errorMessage(failure));
    } finally {
      setAuthLoading(false);
    }
  }, []);

  // From lockApp until a successful unlock or setup, the answer of a
  // protection command sent before the lock (a new delay, a new code) only
  // updates the status: it must not open the page without the code.
  const lockedRef = useRef(false);
  const applyAuthStatus = useCallback((status: AuthStatus) => {
    setAuth(status);
    setAuthError(null);
    if (!lockedRef.current) setAuthUnlocked(true);
  }, []);
  const unlockWith = useCallback(
    (status: AuthStatus) => {
      lockedRef.current = false;
      applyAuthStatus(status);
    },
    [applyAuthStatus],
  );

  const enabled = auth?.enabled === true;
  const lockApp = useCallback(
    (reason: LockReason = "manual") => {
      if (!enabled) return;
      lockedRef.current = true;
      setAuthUnlocked(false);
      setFrameHeld(true);
      onLockRef.current(reason);
    },
    [enabled],
  );

  const lockForInactivity = useCallback(() => lockApp("auto"), [lockApp]);
  const autoLock = useAutoLock(authUnlocked && enabled, auth?.autoLockMinutes ?? 0, lockForInactivity, holdAutoLock);

  let screen: ProtectionScreen;
  if (authLoading || (auth === null && authError === null)) screen = "loading";
  else if (authError !== null) screen = "error";
  else if (!auth!.configured) screen = "setup";
  else if (auth!.enabled && !authUnlocked) screen = "unlock";
  else screen = "open";

  if (frameHeld && screen !== "unlock" && screen !== "open") setFrameHeld(false);
  const frameMounted = screen === "open" || (screen === "unlock" && frameHeld);

  return { auth, authError, authUnlocked, screen, frameMounted, reloadAuth, applyAuthStatus, unlockWith, setStatus: setAuth, lockApp, autoLockInMs: autoLock.remainingMs };
}
