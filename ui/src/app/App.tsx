// The application root: holds every page-wide state (route, profile, toasts,
// pending confirmation, print job, refresh counter, protection status), picks
// the screen that fills the window, and renders the three layers above it.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { api } from "../api/api";
import { errorMessage } from "../api/errors";
import { DEFAULT_PROFILE } from "../api/profile";
import type { Profile } from "../api/types";
import { ProtectionErrorScreen } from "../protection/ProtectionErrorScreen";
import { ProtectionSetupScreen } from "../protection/ProtectionSetupScreen";
import { UnlockScreen } from "../protection/UnlockScreen";
import { Spinner } from "../ui/Spinner";
import {
  AppContext,
  type AppContextValue,
  type AppRoute,
  type ConfirmOptions,
  type LockReason,
  type PrintJob,
  type ToastMessage,
  type ToastTone,
  type Toaster,
} from "./AppContext";
import { ConfirmDialog } from "./ConfirmDialog";
import { PageRouter } from "./PageRouter";
import { PRINT_ENDED_EVENT, PrintRoot, printName, printProfile } from "./PrintRoot";
import { paperOf } from "../documents/sheetText";
import { Sidebar } from "./Sidebar";
import { ToastViewport } from "./ToastViewport";
import { HostTimersPaused } from "../lib/hostTimers";
import { LEAVE_CONFIRMATION, LeaveGuardContext, type LeaveGuard } from "./leaveGuard";
import { LockLayer } from "./LockLayer";
import { useProtection } from "./useProtection";

export const TOAST_LIFETIME_MS = 4_600;
export const PRINT_DELAY_MS = 350;
const VISIBLE_TOASTS = 4;

interface PendingConfirmation {
  options: ConfirmOptions;
  answer: (confirmed: boolean) => void;
}

export function App() {
  const [route, setRoute] = useState<AppRoute>({ page: "dashboard" });
  const [profile, setProfileState] = useState<Profile>(DEFAULT_PROFILE);
  // Until the stored profile is had, the one held is the default: nothing may save it.
  const [profileLoaded, setProfileLoaded] = useState(false);
  const [profileError, setProfileError] = useState<string | null>(null);
  const [toasts, setToasts] = useState<ToastMessage[]>([]);
  const [pending, setPending] = useState<PendingConfirmation | null>(null);
  const [printJob, setPrintJob] = useState<PrintJob | null>(null);
  // From window.print() until the host says printing ended: the print dialog
  // may be open all that time.
  const [printing, setPrinting] = useState(false);
  const [refreshKey, setRefreshKey] = useState(0);

  const toastCounter = useRef(0);
  const toastTimers = useRef(new Set<number>());
  const pendingRef = useRef<PendingConfirmation | null>(null);
  const printTimer = useRef<number | null>(null);

  const addToast = useCallback((tone: ToastTone, message: string) => {
    const id = ++toastCounter.current;
    setToasts((list) => [...list.slice(-(VISIBLE_TOASTS - 1)), { id, tone, message }]);
    const timer = window.setTimeout(() => {
      toastTimers.current.delete(timer);
      setToasts((list) => list.filter((t) => t.id !== id));
    }, TOAST_LIFETIME_MS);
    toastTimers.current.add(timer);
  }, []);

  const toast = useMemo<Toaster>(
    () => ({
      success: (message) => addToast("success", message),
      error: (message) => addToast("error", message),
      info: (message) => addToast("info", message),
    }),
    [addToast],
  );

  const leaveGuard = useRef<LeaveGuard | null>(null);

  const settleConfirmation = useCallback((entry: PendingConfirmation, confirmed: boolean) => {
    entry.answer(confirmed);
    if (pendingRef.current === entry) {
      pendingRef.current = null;
      setPending(null);
    }
  }, []);

  const confirm = useCallback(
    (options: ConfirmOptions) =>
      new Promise<boolean>((resolve) => {
        if (pendingRef.current) settleConfirmation(pendingRef.current, false);
        let settled = false;
        const entry: PendingConfirmation = {
          options,
          answer: (confirmed) => {
            if (settled) return;
            settled = true;
            resolve(confirmed);
          },
        };
        pendingRef.current = entry;
        setPending(entry);
      }),
    [settleConfirmation],
  );

  // Leaving a page with unsaved changes asks first; the route stays until the doctor says to leave.
  const navigate = useCallback(
    (next: AppRoute) => {
      const go = () => {
        setRoute(next);
        window.scrollTo(0, 0);
      };
      if (leaveGuard.current?.(next)) {
        void confirm(LEAVE_CONFIRMATION).then((leave) => {
          if (leave) go();
        });
        return;
      }
      go();
    },
    [confirm],
  );

  const cancelPendingPrint = useCallback(() => {
    if (printTimer.current !== null) {
      window.clearTimeout(printTimer.current);
      printTimer.current = null;
    }
  }, []);

  // A new job replaces a pending one rather than opening a second dialog.
  const print = useCallback(
    (job: PrintJob) => {
      cancelPendingPrint();
      setPrintJob(job);
      const paper = paperOf(printProfile(job).paperSize);
      printTimer.current = window.setTimeout(() => {
        printTimer.current = null;
        // The host builds the paper setup from this; web views ignore @page sizes.
        document.documentElement.dataset.paper = paper;
        document.documentElement.dataset.printName = printName(job);
        setPrinting(true);
        window.print();
      }, PRINT_DELAY_MS);
    },
    [cancelPendingPrint],
  );

  const refresh = useCallback(() => setRefreshKey((n) => n + 1), []);

  const setProfile = useCallback((next: Profile) => {
    setProfileState(next);
    setProfileLoaded(true);
    setProfileError(null);
  }, []);

  const reloadProfile = useCallback(async () => {
    try {
      setProfile(await api.getProfile());
    } catch (failure) {
      const message = errorMessage(failure);
      setProfileError(message);
      toast.error(message);
    }
  }, [toast, setProfile]);

  // The root's part of a lock: nothing may answer, print or speak for the
  // hidden screens. The route stays: the screens are kept as they were.
  const onLock = useCallback(
    (reason: LockReason) => {
      if (pendingRef.current) settleConfirmation(pendingRef.current, false);
      // A print scheduled before the lock must not open over the unlock screen.
      cancelPendingPrint();
      setPrintJob(null);
      for (const timer of toastTimers.current) window.clearTimeout(timer);
      toastTimers.current.clear();
      setToasts([]);
      toast.info(reason === "auto" ? "Application verrouillée après une période d'inactivité." : "Application verrouillée.");
    },
    [settleConfirmation, cancelPendingPrint, toast],
  );
  // Locking would drop the job the print dialog is about to draw, so the
  // inactivity lock waits for the dialog.
  const protection = useProtection({ onLock, holdAutoLock: printing });
  const { auth, authUnlocked, reloadAuth, applyAuthStatus, lockApp } = protection;

  useEffect(() => {
    const ended = () => setPrinting(false);
    window.addEventListener(PRINT_ENDED_EVENT, ended);
    return () => window.removeEventListener(PRINT_ENDED_EVENT, ended);
  }, []);

  useEffect(() => {
    void reloadAuth();
    void reloadProfile();
  }, [reloadAuth, reloadProfile]);

  useEffect(
    () => () => {
      cancelPendingPrint();
      for (const timer of toastTimers.current) window.clearTimeout(timer);
    },
    [cancelPendingPrint],
  );

  const value = useMemo<AppContextValue>(
    () => ({
      route,
      navigate,
      profile,
      setProfile,
      reloadProfile,
      profileLoaded,
      profileError,
      toast,
      confirm,
      print,
      refreshKey,
      refresh,
      auth,
      authUnlocked,
      reloadAuth,
      applyAuthStatus,
      lockApp,
    }),
    [route, navigate, profile, setProfile, reloadProfile, profileLoaded, profileError, toast, confirm, print, refreshKey, refresh, auth, authUnlocked, reloadAuth, applyAuthStatus, lockApp],
  );

  const shellReachable = protection.screen === "open";
  const locked = protection.frameMounted && !shellReachable;

  let screen = null;
  if (protection.screen === "loading") {
    screen = (
      <div className="app-loading">
        <Spinner label="Vérification de la protection…" />
      </div>
    );
  } else if (protection.screen === "error") {
    screen = <ProtectionErrorScreen message={protection.authError ?? ""} onRetry={reloadAuth} />;
  } else if (protection.screen === "setup") {
    screen = <ProtectionSetupScreen onComplete={protection.unlockWith} />;
  } else if (protection.screen === "unlock" && auth) {
    screen = <UnlockScreen status={auth} profile={profile} onUnlocked={protection.unlockWith} onStatusChange={protection.setStatus} />;
    if (locked) screen = <LockLayer>{screen}</LockLayer>;
  }

  // The frame keeps its place first among the root's children, so that a
  // lock and an unlock never mount it afresh.
  const frame = protection.frameMounted ? (
    <HostTimersPaused.Provider value={locked}>
      <LeaveGuardContext.Provider value={leaveGuard}>
        <div className={locked ? "app-shell app-shell-locked" : "app-shell"} aria-hidden={locked ? true : undefined}>
          <Sidebar />
          <main className="main">
            <div className="main-inner">
              <PageRouter />
            </div>
          </main>
        </div>
      </LeaveGuardContext.Provider>
    </HostTimersPaused.Provider>
  ) : null;

  return (
    <AppContext.Provider value={value}>
      {frame}
      {screen}
      <ToastViewport toasts={toasts} />
      {shellReachable && pending ? (
        <ConfirmDialog options={pending.options} onAnswer={(confirmed) => settleConfirmation(pending, confirmed)} />
      ) : null}
      <PrintRoot job={shellReachable ? printJob : null} />
    </AppContext.Provider>
  );
}
