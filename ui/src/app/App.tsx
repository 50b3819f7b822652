// The application root: holds every page-wide state (route, profile, toasts,
// pending confirmation, print job, refresh counter, protection status), picks
// the screen that fills the window, and renders the three layers above it.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { api } from "../api/api";
import { errorMessage } from "../api/errors";
import { DEFAULT_PROFILE } from "../api/profile";
import type { AuthStatus, Profile } from "../api/types";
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
import { PRINT_ENDED_EVENT, PrintRoot, paperOf, printName, printProfile } from "./PrintRoot";
import { Sidebar } from "./Sidebar";
import { ToastViewport } from "./ToastViewport";
import { useAutoLock } from "./useAutoLock";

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
  const [auth, setAuth] = useState<AuthStatus | null>(null);
  const [authLoading, setAuthLoading] = useState(true);
  const [authError, setAuthError] = useState<string | null>(null);
  const [authUnlocked, setAuthUnlocked] = useState(false);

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

  const navigate = useCallback((next: AppRoute) => {
    setRoute(next);
    window.scrollTo(0, 0);
  }, []);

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
      const paper = paperOf(printProfile(job));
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

  // From lockApp until a successful unlock or setup, the answer of a
  // protection command sent before the lock (a new delay, a new code) only
  // updates the status: it must not open the page without the code.
  const lockedRef = useRef(false);
  const applyAuthStatus = useCallback((status: AuthStatus) => {
    setAuth(status);
    setAuthError(null);
    if (!lockedRef.current) setAuthUnlocked(true);
  }, []);
  const unlockWith = useCallback((status: AuthStatus) => {
    lockedRef.current = false;
    applyAuthStatus(status);
  }, [applyAuthStatus]);

  const enabled = auth?.enabled === true;
  const lockApp = useCallback(
    (reason: LockReason = "manual") => {
      if (!enabled) return;
      lockedRef.current = true;
      setAuthUnlocked(false);
      setRoute({ page: "dashboard" });
      if (pendingRef.current) settleConfirmation(pendingRef.current, false);
      // A print scheduled before the lock must not open over the unlock screen.
      cancelPendingPrint();
      setPrintJob(null);
      for (const timer of toastTimers.current) window.clearTimeout(timer);
      toastTimers.current.clear();
      setToasts([]);
      toast.info(reason === "auto" ? "Application verrouillée après une période d'inactivité." : "Application verrouillée.");
    },
    [enabled, settleConfirmation, cancelPendingPrint, toast],
  );

  useEffect(() => {
    const ended = () => setPrinting(false);
    window.addEventListener(PRINT_ENDED_EVENT, ended);
    return () => window.removeEventListener(PRINT_ENDED_EVENT, ended);
  }, []);

  // Locking would drop the job the print dialog is about to draw, so the
  // inactivity lock waits for the dialog; its clock starts afresh after it.
  const lockForInactivity = useCallback(() => lockApp("auto"), [lockApp]);
  useAutoLock(authUnlocked && enabled && !printing, auth?.autoLockMinutes ?? 0, lockForInactivity);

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

  const statusRead = !authLoading && auth !== null && authError === null;
  const needsSetup = statusRead && !auth.configured;
  const needsUnlock = statusRead && auth.configured && auth.enabled && !authUnlocked;
  const shellReachable = statusRead && !needsSetup && !needsUnlock;

  let screen;
  if (authLoading || (auth === null && authError === null)) {
    screen = (
      <div className="app-loading">
        <Spinner label="Vérification de la protection…" />
      </div>
    );
  } else if (authError !== null) {
    screen = <ProtectionErrorScreen message={authError} onRetry={reloadAuth} />;
  } else if (needsSetup) {
    screen = <ProtectionSetupScreen onComplete={unlockWith} />;
  } else if (needsUnlock && auth) {
    screen = <UnlockScreen status={auth} profile={profile} onUnlocked={unlockWith} onStatusChange={setAuth} />;
  } else {
    screen = (
      <div className="app-shell">
        <Sidebar />
        <main className="main">
          <div className="main-inner">
            <PageRouter />
          </div>
        </main>
      </div>
    );
  }

  return (
    <AppContext.Provider value={value}>
      {screen}
      <ToastViewport toasts={toasts} />
      {shellReachable && pending ? (
        <ConfirmDialog options={pending.options} onAnswer={(confirmed) => settleConfirmation(pending, confirmed)} />
      ) : null}
      <PrintRoot job={shellReachable ? printJob : null} />
    </AppContext.Provider>
  );
}
