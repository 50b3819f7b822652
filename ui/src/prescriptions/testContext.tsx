// Test helper: renders a prescription screen inside a stand-in for the
// root's context whose operations are spies, whose toasts are recorded, and
// whose profile and refreshKey a test can change.
import { act, render } from "@testing-library/react";
import type { ReactElement } from "react";
import { vi } from "vitest";
import { DEFAULT_PROFILE } from "../api/profile";
import type { Profile } from "../api/types";
import { AppContext, type AppContextValue } from "../app/AppContext";

export interface ScreenHarness {
  ctx: AppContextValue;
  toasts: Array<[string, string]>;
  setProfile: (profile: Profile) => void;
  bumpRefresh: () => void;
}

export function renderScreen(ui: ReactElement, { profile = DEFAULT_PROFILE, confirmAnswer = true } = {}): ScreenHarness {
  const toasts: Array<[string, string]> = [];
  const ctx: AppContextValue = {
    route: { page: "dashboard" },
    navigate: vi.fn(),
    profile,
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
  };
  const view = render(<AppContext.Provider value={ctx}>{ui}</AppContext.Provider>);
  const harness: ScreenHarness = {
    ctx,
    toasts,
    setProfile: (next) => {
      harness.ctx = { ...harness.ctx, profile: next };
      act(() => view.rerender(<AppContext.Provider value={harness.ctx}>{ui}</AppContext.Provider>));
    },
    bumpRefresh: () => {
      harness.ctx = { ...harness.ctx, refreshKey: harness.ctx.refreshKey + 1 };
      act(() => view.rerender(<AppContext.Provider value={harness.ctx}>{ui}</AppContext.Provider>));
    },
  };
  return harness;
}

/** Lets pending promise callbacks run. */
export async function settle(): Promise<void> {
  await act(async () => {
    for (let i = 0; i < 6; i++) await Promise.resolve();
  });
}
