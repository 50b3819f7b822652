// Renders a screen inside a stand-in of the root's context whose operations
// are spies and whose toasts are recorded; a test can change its profile and
// raise its refreshKey as the root would.
import { act, render } from "@testing-library/react";
import type { ReactElement } from "react";
import { vi } from "vitest";
import { DEFAULT_PROFILE } from "../src/api/profile";
import type { Profile } from "../src/api/types";
import { AppContext, type AppContextValue, type AppRoute } from "../src/app/AppContext";

export interface TestApp {
  ctx: AppContextValue;
  toasts: Array<[string, string]>;
  /** Renders again with this profile, as a reload at the root would. */
  setProfile: (profile: Profile) => void;
  /** Renders again with refreshKey raised by one, as the root's refresh does. */
  bumpRefresh: () => void;
  unmount: () => void;
}

export interface TestAppOptions {
  route?: AppRoute;
  profile?: Profile;
  /** What `confirm` answers. */
  confirmAnswer?: boolean;
  overrides?: Partial<AppContextValue>;
}

/** Renders `ui` in a context whose members are spies. */
export function renderWithApp(
  ui: ReactElement,
  { route = { page: "dashboard" }, profile = DEFAULT_PROFILE, confirmAnswer = true, overrides = {} }: TestAppOptions = {},
): TestApp {
  const toasts: Array<[string, string]> = [];
  const ctx: AppContextValue = {
    route,
    navigate: vi.fn(),
    profile,
    setProfile: vi.fn(),
    reloadProfile: vi.fn(async () => {}),
    profileLoaded: true,
    profileError: null,
    toast: {
      success: (m) => toasts.push(["success", m]),
      error: (m) => toasts.push(["error", m]),
      info: (m) => toasts.push(["info", m]),
    },
    confirm: vi.fn(async () => confirmAnswer),
    print: vi.fn(),
    refreshKey: 0,
    refresh: vi.fn(),
    auth: null,
    authUnlocked: true,
    reloadAuth: vi.fn(async () => {}),
    applyAuthStatus: vi.fn(),
    lockApp: vi.fn(),
    ...overrides,
  };
  const view = render(<AppContext.Provider value={ctx}>{ui}</AppContext.Provider>);
  const rerender = (next: AppContextValue) => {
    app.ctx = next;
    act(() => view.rerender(<AppContext.Provider value={next}>{ui}</AppContext.Provider>));
  };
  const app: TestApp = {
    ctx,
    toasts,
    setProfile: (next) => rerender({ ...app.ctx, profile: next }),
    bumpRefresh: () => rerender({ ...app.ctx, refreshKey: app.ctx.refreshKey + 1 }),
    unmount: view.unmount,
  };
  return app;
}

/** Lets pending promise callbacks run. */
export async function settle(): Promise<void> {
  await act(async () => {
    for (let i = 0; i < 8; i++) await Promise.resolve();
  });
}
