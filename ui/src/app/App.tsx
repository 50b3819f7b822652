// The application root: holds the route, the profile and the refresh counter,
// joins the toasts, the confirmation, the print scheduling and the protection
// (each a hook of its own) into the context, picks the screen that fills the
// window, and renders the three layers above it.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import { api } from "../api/api";
import { errorMessage } from "../api/errors";
import { DEFAULT_PROFILE } from "../api/profile";
import type { Profile } from "../api/types";
import { ProtectionErrorScreen } from "../protection/ProtectionErrorScreen";
import { ProtectionSetupScreen } from "../protection/ProtectionSetupScreen";
import { UnlockScreen } from "../protection/UnlockScreen";
import { Spinner } from "../ui/Spinner";
import { AppContext, type AppContextValue, type AppRoute, type LockReason } from "./AppContext";
import { ConfirmDialog } from "./ConfirmDialog";
import { PageRouter } from "./PageRouter";
import { PrintRoot } from "./PrintRoot";
import { Sidebar } from "./Sidebar";
import { ToastViewport } from "./ToastViewport";
import { HostTimersPaused } from "../lib/hostTimers";
import { DIALOG_LEAVE_CONFIRMATION, LEAVE_CONFIRMATION, LeaveGuardContext, type LeaveGuard } from "./leaveGuard";
import { DialogLeaveContext } from "../ui/dialogLeave";
import { LockLayer } from "./LockLayer";
import { useConfirmation } from "./useConfirmation";
import { usePrintScheduling } from "./usePrintScheduling";
import { useProtection } from "./useProtection";
import { useToasts } from "./useToasts";

export function App() {
  const [route, setRoute] = useState<AppRoute>({ page: "dashboard" });
  const [profile, setProfileState] = useState<Profile>(DEFAULT_PROFILE);
  // Until the stored profile is had, the one held is the default: nothing may save it.
  const [profileLoaded, setProfileLoaded] = useState(false);
  const [profileError, setProfileError] = useState<string | null>(null);
  const [refreshKey, setRefreshKey] = useState(0);
  const { toasts, toast, clearToasts } = useToasts();
  const { pending, confirm, settle: settleConfirmation, dismiss: dismissConfirmation } = useConfirmation();
  // The protection comes after the printing it waits for: the print asks it through this.
  const autoLockInMs = useRef<() => number | null>(() => null);
  const { printJob, printing, print, dropPrint } = usePrintScheduling(() => autoLockInMs.current());

  const leaveGuard = useRef<LeaveGuard | null>(null);

  // Leaving a page with unsaved changes asks first; the route stays until the doctor says to leave.
  const navigate = useCallback(
    (next: AppRoute) => {
      const go = () => {
        setRoute(next);
        window.scrollTo(0, 0);
      };
      if (leaveGuard.current?.()) {
        void confirm(LEAVE_CONFIRMATION).then((leave) => {
          if (leave) go();
        });
        return;
      }
      go();
    },
    [confirm],
  );

  const refresh = useCallback(() => setRefreshKey((n) => n + 1), []);
  const askDialogLeave = useCallback(() => confirm(DIALOG_LEAVE_CONFIRMATION), [confirm]);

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
      dismissConfirmation();
      // A print scheduled before the lock must not open over the unlock screen.
      dropPrint();
      clearToasts();
      toast.info(reason === "auto" ? "Application verrouillée après une période d'inactivité." : "Application verrouillée.");
    },
    [dismissConfirmation, dropPrint, clearToasts, toast],
  );
  // Locking would drop the job the print dialog is about to draw, so the
  // inactivity lock waits for the dialog to close; the host closes it once
  // the delay has passed.
  const protection = useProtection({ onLock, holdAutoLock: printing });
  autoLockInMs.current = protection.autoLockInMs;
  const { auth, authUnlocked, reloadAuth, applyAuthStatus, lockApp } = protection;

  useEffect(() => {
    void reloadAuth();
    void reloadProfile();
  }, [reloadAuth, reloadProfile]);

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
      <DialogLeaveContext.Provider value={askDialogLeave}>
        {frame}
        {screen}
        <ToastViewport toasts={toasts} />
        {shellReachable && pending ? (
          <ConfirmDialog options={pending.options} onAnswer={(confirmed) => settleConfirmation(pending, confirmed)} />
        ) : null}
        <PrintRoot job={shellReachable ? printJob : null} />
      </DialogLeaveContext.Provider>
    </AppContext.Provider>
  );
}
