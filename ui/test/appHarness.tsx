// Renders one screen inside a stand-in for the application root's context:
// every operation is a spy, toasts are recorded, and the profile and the
// protection status can be changed by the screen (setProfile,
// applyAuthStatus) just as the root would.
import { useCallback, useMemo, useState, type ReactNode } from "react";
import { render } from "@testing-library/react";
import { vi } from "vitest";
import { AppContext, type AppContextValue } from "../src/app/AppContext";
import { DEFAULT_PROFILE } from "../src/api/profile";
import type { AuthStatus, Profile } from "../src/api/types";

export interface HarnessToast {
  tone: "success" | "error" | "info";
  message: string;
}

export interface Harness {
  toasts: HarnessToast[];
  navigate: ReturnType<typeof vi.fn>;
  refresh: ReturnType<typeof vi.fn>;
  lockApp: ReturnType<typeof vi.fn>;
  setProfile: ReturnType<typeof vi.fn>;
  applyAuthStatus: ReturnType<typeof vi.fn>;
  /** The context the screen last saw. */
  current: () => AppContextValue;
  /** Replaces the root's profile from outside, as a reload would. */
  replaceProfile: (profile: Profile) => void;
  /** Adds one to the refresh counter, as `refresh` does. */
  bumpRefresh: () => void;
  unmount: () => void;
}

export interface HarnessOptions {
  profile?: Profile;
  auth?: AuthStatus | null;
}

export function renderInApp(ui: ReactNode, options: HarnessOptions = {}): Harness {
  const toasts: HarnessToast[] = [];
  const spies = {
    navigate: vi.fn(),
    refresh: vi.fn(),
    lockApp: vi.fn(),
    setProfile: vi.fn(),
    applyAuthStatus: vi.fn(),
  };
  let latest!: AppContextValue;
  let replaceProfile!: (p: Profile) => void;
  let bumpRefresh!: () => void;

  function Root({ children }: { children: ReactNode }) {
    const [profile, setProfileState] = useState<Profile>(options.profile ?? DEFAULT_PROFILE);
    const [auth, setAuth] = useState<AuthStatus | null>(options.auth === undefined ? null : options.auth);
    const [refreshKey, setRefreshKey] = useState(0);
    replaceProfile = setProfileState;
    bumpRefresh = () => setRefreshKey((n) => n + 1);

    const setProfile = useCallback((p: Profile) => {
      spies.setProfile(p);
      setProfileState(p);
    }, []);
    const applyAuthStatus = useCallback((s: AuthStatus) => {
      spies.applyAuthStatus(s);
      setAuth(s);
    }, []);
    const toast = useMemo(
      () => ({
        success: (message: string) => void toasts.push({ tone: "success", message }),
        error: (message: string) => void toasts.push({ tone: "error", message }),
        info: (message: string) => void toasts.push({ tone: "info", message }),
      }),
      [],
    );
    const value: AppContextValue = {
      route: { page: "dashboard" },
      navigate: spies.navigate,
      profile,
      setProfile,
      reloadProfile: async () => {},
      profileLoaded: true,
      profileError: null,
      toast,
      confirm: async () => true,
      print: () => {},
      refreshKey,
      refresh: spies.refresh,
      auth,
      authUnlocked: true,
      reloadAuth: async () => {},
      applyAuthStatus,
      lockApp: spies.lockApp,
    };
    latest = value;
    return <AppContext.Provider value={value}>{children}</AppContext.Provider>;
  }

  const rendered = render(<Root>{ui}</Root>);
  return {
    toasts,
    ...spies,
    current: () => latest,
    replaceProfile: (p) => replaceProfile(p),
    bumpRefresh: () => bumpRefresh(),
    unmount: rendered.unmount,
  };
}
