// Test helper for the screens: renders a screen inside a stand-in of the
// root's context whose operations are recorded, and whose route and
// refreshKey a test can change.
import { act, render } from "@testing-library/react";
import type { ReactElement } from "react";
import { vi } from "vitest";
import { DEFAULT_PROFILE } from "../api/profile";
import { AppContext, type AppContextValue, type AppRoute } from "../app/AppContext";

export interface TestApp {
  ctx: AppContextValue;
  toasts: Array<[string, string]>;
  /** Renders again with refreshKey raised by one, as the root's refresh does. */
  bumpRefresh: () => void;
  unmount: () => void;
}

/** Renders `ui` in a context whose members are spies; `confirm` answers `confirmAnswer`. */
export function renderWithApp(
  ui: ReactElement,
  { route = { page: "dashboard" } as AppRoute, confirmAnswer = true, overrides = {} as Partial<AppContextValue> } = {},
): TestApp {
  const toasts: Array<[string, string]> = [];
  const ctx: AppContextValue = {
    route,
    navigate: vi.fn(),
    profile: DEFAULT_PROFILE,
    setProfile: vi.fn(),
    reloadProfile: vi.fn(async () => {}),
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
  const app: TestApp = {
    ctx,
    toasts,
    bumpRefresh: () => {
      app.ctx = { ...app.ctx, refreshKey: app.ctx.refreshKey + 1 };
      act(() => view.rerender(<AppContext.Provider value={app.ctx}>{ui}</AppContext.Provider>));
    },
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
