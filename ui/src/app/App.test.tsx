import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useState } from "react";
import { act, fireEvent, render, screen } from "@testing-library/react";
import { deferred, installBridge, removeBridge, type FakeBridge } from "../../test/fakeBridge";
import { NO_PROTECTION, SWITCHED_OFF, prescriptionDetail, profile, status } from "../../test/fixtures";
import type { AuthStatus } from "../api/types";
import { App } from "./App";
import { PRINT_DELAY_MS } from "./usePrintScheduling";
import { PRINT_ENDED_EVENT } from "../api/hostEvents";
import { type AppContextValue, useApp } from "./AppContext";
import { useDebounce } from "../lib/useDebounce";
import { Modal } from "../ui/Modal";
import { userMouseMove } from "../../test/userInput";

// The page router is replaced by a probe that hands the root's context to the
// test. It holds a field of its own, a search that settles after the usual
// delay, and, on the page "dialog", a dialog with a field.
let ctx: AppContextValue;
const dialogClosed = vi.fn();
vi.mock("./PageRouter", () => ({
  PageRouter: function Probe() {
    ctx = useApp();
    const [search, setSearch] = useState("");
    const settled = useDebounce(search);
    return (
      <div data-testid="page">
        {ctx.route.page}
        <input aria-label="Note du probe" />
        <input aria-label="Recherche du probe" value={search} onChange={(event) => setSearch(event.target.value)} />
        <output data-testid="settled">{settled}</output>
        {ctx.route.page === "dialog" ? (
          <Modal title="Nouveau patient" onClose={dialogClosed}>
            <input aria-label="Prénom du probe" />
          </Modal>
        ) : null}
      </div>
    );
  },
}));

async function flush() {
  await act(async () => {
    for (let i = 0; i < 5; i++) await Promise.resolve();
  });
}

function protectedBridge(initial: AuthStatus, extra: Record<string, (args: Record<string, unknown>) => unknown> = {}) {
  return installBridge({
    get_auth_status: () => initial,
    get_profile: () => profile(),
    ...extra,
  });
}

function toastTexts(): string[] {
  return [...document.querySelectorAll(".toast")].map((t) => t.textContent ?? "");
}

afterEach(() => {
  dialogClosed.mockClear();
  removeBridge();
  vi.restoreAllMocks();
  vi.useRealTimers();
  delete document.documentElement.dataset.paper;
  delete document.documentElement.dataset.printName;
  delete document.documentElement.dataset.autoLockInMs;
});

describe("screen choice", () => {
  it.each([
    ["a status that is not configured", NO_PROTECTION, "Protégez l'accès à Velmora"],
    ["an active protection", status(), "Déverrouillez Velmora"],
    ["an active protection during a lockout", status({ lockoutRemainingSeconds: 42 }), "Trop de tentatives"],
    ["a protection switched off", SWITCHED_OFF, "Tableau de bord"],
  ])("should show the right screen for %s", async (_name, initial, text) => {
    protectedBridge(initial);
    render(<App />);
    expect(screen.getByText("Vérification de la protection…")).toBeTruthy();
    await flush();
    expect(screen.getByText(text)).toBeTruthy();
  });

  it("should show the unlock screen while the profile read is still under way", async () => {
    const profileAnswer = deferred<unknown>();
    installBridge({ get_auth_status: () => status(), get_profile: () => profileAnswer.promise });
    render(<App />);
    await flush();
    expect(screen.getByText("Déverrouillez Velmora")).toBeTruthy();
    await act(async () => profileAnswer.resolve(profile({ doctorName: "Karim Haddad" })));
    expect(screen.getByText("Bonjour, Karim Haddad")).toBeTruthy();
  });

  it("should show the error screen with the host's message, and the loader again on retry until the answer", async () => {
    const answers = [deferred<unknown>(), deferred<unknown>()];
    let call = 0;
    installBridge({ get_auth_status: () => answers[call++].promise, get_profile: () => profile() });
    render(<App />);
    await act(async () => answers[0].reject("Fichier de protection illisible."));
    expect(screen.getByText("Impossible de vérifier l'accès")).toBeTruthy();
    expect(screen.getByText("Fichier de protection illisible.")).toBeTruthy();
    expect(screen.queryByTestId("page")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Réessayer" }));
    expect(screen.getByText("Vérification de la protection…")).toBeTruthy();
    await act(async () => answers[1].resolve(SWITCHED_OFF));
    expect(screen.getByTestId("page").textContent).toBe("dashboard");
  });

  it("should open the frame when a failed unlock finds the protection switched off meanwhile", async () => {
    const answers = [status(), SWITCHED_OFF];
    installBridge({
      get_auth_status: () => answers.shift(),
      get_profile: () => profile(),
      verify_auth: () => {
        throw "La protection de l'application est désactivée.";
      },
    });
    render(<App />);
    await flush();
    fireEvent.change(screen.getByLabelText("Code PIN"), { target: { value: "2580" } });
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "Déverrouiller" }));
    });
    await flush();
    expect(screen.getByTestId("page").textContent).toBe("dashboard");
  });

  it("should show an error toast when the profile can't be read and go on", async () => {
    installBridge({
      get_auth_status: () => SWITCHED_OFF,
      get_profile: () => {
        throw "unknown command: get_profile";
      },
    });
    render(<App />);
    await flush();
    expect(toastTexts()).toEqual(["unknown command: get_profile"]);
    expect(ctx.profile.paperSize).toBe("A4");
  });
});

describe("toasts", () => {
  it("should show at most four, dropping the oldest at once, and remove each 4600 ms after it was added", async () => {
    vi.useFakeTimers();
    protectedBridge(SWITCHED_OFF);
    render(<App />);
    await flush();
    for (const n of [1, 2, 3, 4, 5]) {
      act(() => ctx.toast.info(`t${n}`));
      act(() => vi.advanceTimersByTime(100));
    }
    expect(toastTexts()).toEqual(["t2", "t3", "t4", "t5"]);
    // t2 was added at 100 ms and the clock is now at 500 ms.
    act(() => vi.advanceTimersByTime(4199));
    expect(toastTexts()).toEqual(["t2", "t3", "t4", "t5"]);
    act(() => vi.advanceTimersByTime(1));
    expect(toastTexts()).toEqual(["t3", "t4", "t5"]);
    act(() => vi.advanceTimersByTime(300));
    expect(toastTexts()).toEqual([]);
    expect(document.querySelector(".toast-viewport")?.getAttribute("role")).toBe("status");
  });

  it("should give each toast its tone's class", async () => {
    protectedBridge(SWITCHED_OFF);
    render(<App />);
    await flush();
    act(() => {
      ctx.toast.success("ok");
      ctx.toast.error("non");
    });
    expect([...document.querySelectorAll(".toast")].map((t) => t.className)).toEqual(["toast toast-success", "toast toast-error"]);
  });
});

describe("confirmation", () => {
  it("should answer a pending confirmation false when a second one is asked, and settle the second by its buttons", async () => {
    protectedBridge(SWITCHED_OFF);
    render(<App />);
    await flush();
    let first!: Promise<boolean>;
    let second!: Promise<boolean>;
    act(() => {
      first = ctx.confirm({ title: "Supprimer le patient ?" });
    });
    act(() => {
      second = ctx.confirm({ title: "Supprimer l'ordonnance ?", danger: true, confirmLabel: "Supprimer" });
    });
    await expect(first).resolves.toBe(false);
    expect(screen.queryByText("Supprimer le patient ?")).toBeNull();
    expect(screen.getByText("Supprimer l'ordonnance ?")).toBeTruthy();
    expect(document.querySelector(".confirm-message")?.className).toBe("confirm-message confirm-danger");
    fireEvent.click(screen.getByRole("button", { name: "Supprimer" }));
    await expect(second).resolves.toBe(true);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it.each([
    ["the cancel button", () => fireEvent.click(screen.getByRole("button", { name: "Annuler" }))],
    ["the close button", () => fireEvent.click(screen.getByRole("button", { name: "Fermer" }))],
    ["Escape", () => fireEvent.keyDown(window, { key: "Escape" })],
    ["the overlay", () => fireEvent.mouseDown(document.querySelector(".modal-overlay")!)],
  ])("should answer false on %s", async (_name, dismiss) => {
    protectedBridge(SWITCHED_OFF);
    render(<App />);
    await flush();
    let answer!: Promise<boolean>;
    act(() => {
      answer = ctx.confirm({ title: "Continuer ?" });
    });
    act(dismiss);
    await expect(answer).resolves.toBe(false);
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});

describe("print", () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });

  async function shell(bridgeStatus: AuthStatus = SWITCHED_OFF) {
    protectedBridge(bridgeStatus, { verify_auth: () => status() });
    render(<App />);
    await flush();
  }

  it.each([
    ["an A5 snapshot over an A4 profile", JSON.stringify({ doctorName: "Dr Haddad", paperSize: "A5" }), "A4", "148mm 210mm", "A5"],
    ["an A4 document over an A5 profile", JSON.stringify({ doctorName: "Dr Haddad", paperSize: "A4" }), "A5", "210mm 297mm", "A4"],
    ["a snapshot without a doctor's name", JSON.stringify({ doctorName: "", paperSize: "A4" }), "A5", "148mm 210mm", "A5"],
    ["an unreadable snapshot", "{pas du json", "A4", "210mm 297mm", "A4"],
  ])("should print %s with the page size %s", async (_name, snapshot, current, size, paper) => {
    await shell();
    const printSpy = vi.spyOn(window, "print").mockImplementation(() => {});
    act(() => ctx.print({ type: "prescription", detail: prescriptionDetail(snapshot), profile: profile({ paperSize: current }) }));
    expect(document.querySelector("#print-root style")?.textContent).toBe(`@page { size: ${size}; }`);
    act(() => vi.advanceTimersByTime(349));
    expect(printSpy).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    expect(printSpy).toHaveBeenCalledTimes(1);
    expect(document.documentElement.dataset.paper).toBe(paper);
    expect(document.documentElement.dataset.printName).toBe("ORD-2025-0001");
  });

  it("should replace a pending print with a new one instead of printing twice", async () => {
    await shell();
    const printSpy = vi.spyOn(window, "print").mockImplementation(() => {});
    const a5 = JSON.stringify({ doctorName: "Dr Haddad", paperSize: "A5" });
    act(() => ctx.print({ type: "prescription", detail: prescriptionDetail(null), profile: profile() }));
    act(() => vi.advanceTimersByTime(200));
    act(() => ctx.print({ type: "prescription", detail: prescriptionDetail(a5), profile: profile() }));
    act(() => vi.advanceTimersByTime(349));
    expect(printSpy).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1));
    expect(printSpy).toHaveBeenCalledTimes(1);
    expect(document.documentElement.dataset.paper).toBe("A5");
  });

  it("should cancel a scheduled print when the application locks", async () => {
    await shell(status());
    fireEvent.change(screen.getByLabelText("Code PIN"), { target: { value: "2580" } });
    fireEvent.click(screen.getByRole("button", { name: "Déverrouiller" }));
    await flush();
    const printSpy = vi.spyOn(window, "print").mockImplementation(() => {});
    act(() => ctx.print({ type: "prescription", detail: prescriptionDetail(null), profile: profile() }));
    act(() => ctx.lockApp());
    act(() => vi.advanceTimersByTime(1000));
    expect(printSpy).not.toHaveBeenCalled();
    expect(document.querySelector("#print-root")?.innerHTML).toBe("");
  });
});

describe("lockApp", () => {
  async function enterPin() {
    fireEvent.change(screen.getByLabelText("Code PIN"), { target: { value: "2580" } });
    fireEvent.click(screen.getByRole("button", { name: "Déverrouiller" }));
    await flush();
  }

  async function unlocked(bridge?: FakeBridge) {
    const fake = bridge ?? protectedBridge(status(), { verify_auth: () => status() });
    render(<App />);
    await flush();
    await enterPin();
    return fake;
  }

  it("should answer a pending confirmation false, drop the print job and toasts, and reopen on the page it was on", async () => {
    await unlocked();
    expect(toastTexts()).toEqual(["Accès déverrouillé."]);
    act(() => ctx.navigate({ page: "patient", id: 3 }));
    let answer!: Promise<boolean>;
    act(() => {
      ctx.toast.error("Une erreur");
      ctx.print({ type: "prescription", detail: prescriptionDetail(null), profile: profile() });
      answer = ctx.confirm({ title: "Supprimer ?" });
    });
    act(() => ctx.lockApp("manual"));
    await expect(answer).resolves.toBe(false);
    expect(toastTexts()).toEqual(["Application verrouillée."]);
    expect(screen.getByText("Déverrouillez Velmora")).toBeTruthy();
    expect(screen.queryByRole("dialog")).toBeNull();
    await enterPin();
    expect(screen.getByTestId("page").textContent).toBe("patient");
    expect(document.querySelector("#print-root")?.innerHTML).toBe("");
  });

  const frame = () => document.querySelector<HTMLElement>(".app-shell");

  it("should keep the open page with what was typed under the lock, hidden and inert, and give it back after the code", async () => {
    await unlocked();
    act(() => ctx.navigate({ page: "editor" }));
    const note = screen.getByLabelText<HTMLInputElement>("Note du probe");
    fireEvent.change(note, { target: { value: "Amoxicilline 1 g" } });
    note.focus();
    act(() => ctx.lockApp("auto"));

    expect(screen.getByText("Déverrouillez Velmora")).toBeTruthy();
    expect(frame()?.getAttribute("aria-hidden")).toBe("true");
    expect(frame()?.className).toContain("app-shell-locked");
    expect(frame()?.closest("[inert]")).not.toBeNull();
    expect(screen.getByLabelText("Code PIN").closest("[inert]")).toBeNull();
    expect(document.activeElement).toBe(screen.getByLabelText("Code PIN"));

    await enterPin();
    expect(frame()?.getAttribute("aria-hidden")).toBeNull();
    expect(frame()?.closest("[inert]")).toBeNull();
    expect(screen.getByTestId("page").textContent).toBe("editor");
    // The same field, not a new one: what was typed is there, and focus is back in it.
    expect(screen.getByLabelText("Note du probe")).toBe(note);
    expect(note.value).toBe("Amoxicilline 1 g");
    expect(document.activeElement).toBe(note);
  });

  it("should keep an open dialog under the lock, out of reach of Escape and the mouse, and open after the code", async () => {
    await unlocked();
    act(() => ctx.navigate({ page: "dialog" }));
    const first = screen.getByLabelText<HTMLInputElement>("Prénom du probe");
    fireEvent.change(first, { target: { value: "Nadia" } });
    act(() => ctx.lockApp("auto"));

    const overlay = document.querySelector<HTMLElement>(".modal-overlay")!;
    expect(overlay.closest("[inert]")).not.toBeNull();
    fireEvent.keyDown(window, { key: "Escape" });
    expect(dialogClosed).not.toHaveBeenCalled();

    await enterPin();
    expect(overlay.isConnected).toBe(true);
    expect(overlay.closest("[inert]")).toBeNull();
    expect(first.value).toBe("Nadia");
    expect(document.activeElement).toBe(first);
    fireEvent.keyDown(window, { key: "Escape" });
    expect(dialogClosed).toHaveBeenCalledTimes(1);
  });

  it("should hold a search typed before the lock until the page is unlocked", async () => {
    vi.useFakeTimers();
    await unlocked();
    fireEvent.change(screen.getByLabelText("Recherche du probe"), { target: { value: "Ben" } });
    act(() => ctx.lockApp("auto"));
    act(() => vi.advanceTimersByTime(10_000));
    expect(screen.getByTestId("settled").textContent).toBe("");
    await enterPin();
    act(() => vi.advanceTimersByTime(249));
    expect(screen.getByTestId("settled").textContent).toBe("");
    act(() => vi.advanceTimersByTime(1));
    expect(screen.getByTestId("settled").textContent).toBe("Ben");
  });

  it("should start a fresh frame when the protection has to be chosen again after a lock", async () => {
    const answers = [status(), NO_PROTECTION];
    installBridge({
      get_auth_status: () => answers.shift(),
      get_profile: () => profile(),
      verify_auth: () => status(),
      setup_auth: () => status(),
    });
    render(<App />);
    await flush();
    await enterPin();
    act(() => ctx.navigate({ page: "editor" }));
    fireEvent.change(screen.getByLabelText("Note du probe"), { target: { value: "Amoxicilline 1 g" } });
    act(() => ctx.lockApp("manual"));
    installBridge({
      get_auth_status: () => NO_PROTECTION,
      get_profile: () => profile(),
      verify_auth: () => {
        throw "La protection de l'application n'est pas configurée.";
      },
      setup_auth: () => status(),
    });
    await enterPin();
    expect(screen.getByText("Protégez l'accès à Velmora")).toBeTruthy();
    expect(frame()).toBeNull();
    for (const field of document.querySelectorAll<HTMLInputElement>(".credentials-form .form-grid input")) {
      fireEvent.change(field, { target: { value: "582047" } });
    }
    fireEvent.click(screen.getByRole("button", { name: "Activer la protection" }));
    await flush();
    // The frame comes back new: nothing typed before survives.
    expect(screen.getByLabelText<HTMLInputElement>("Note du probe").value).toBe("");
  });

  it("should do nothing while protection is switched off", async () => {
    protectedBridge(SWITCHED_OFF);
    render(<App />);
    await flush();
    act(() => ctx.navigate({ page: "settings" }));
    act(() => ctx.lockApp("auto"));
    expect(screen.getByTestId("page").textContent).toBe("settings");
    expect(toastTexts()).toEqual([]);
  });

  it("should keep the frame open when protection is switched off through applyAuthStatus", async () => {
    await unlocked();
    act(() => ctx.applyAuthStatus(SWITCHED_OFF));
    act(() => ctx.lockApp());
    expect(screen.getByTestId("page")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Verrouiller l'application" })).toBeNull();
  });

  it("should only update the status, not unlock, when a protection answer arrives after the lock", async () => {
    await unlocked();
    const held = deferred<AuthStatus>();
    const applied = held.promise.then(ctx.applyAuthStatus);
    fireEvent.click(screen.getByRole("button", { name: "Verrouiller l'application" }));
    expect(screen.getByText("Déverrouillez Velmora")).toBeTruthy();
    await act(async () => {
      held.resolve(status({ autoLockMinutes: 30 }));
      await applied;
    });
    expect(screen.getByText("Déverrouillez Velmora")).toBeTruthy();
    expect(frame()?.getAttribute("aria-hidden")).toBe("true");

    await enterPin();
    expect(screen.getByTestId("page").textContent).toBe("dashboard");
    expect(ctx.auth?.autoLockMinutes).toBe(10);
    act(() => ctx.applyAuthStatus(status({ autoLockMinutes: 30 })));
    expect(ctx.auth?.autoLockMinutes).toBe(30);
    expect(screen.getByTestId("page")).toBeTruthy();
  });

  it("should keep the identity of its stable members across renders", async () => {
    await unlocked();
    const before = ctx;
    act(() => ctx.refresh());
    expect(ctx.refreshKey).toBe(before.refreshKey + 1);
    for (const key of ["navigate", "confirm", "print", "refresh", "reloadAuth", "reloadProfile", "applyAuthStatus", "lockApp"] as const) {
      expect(ctx[key]).toBe(before[key]);
    }
  });
});

describe("auto-lock", () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });

  async function unlockedWith(minutes: number) {
    const bridge = protectedBridge(status({ autoLockMinutes: minutes }), { verify_auth: () => status({ autoLockMinutes: minutes }) });
    render(<App />);
    await flush();
    fireEvent.change(screen.getByLabelText("Code PIN"), { target: { value: "2580" } });
    fireEvent.click(screen.getByRole("button", { name: "Déverrouiller" }));
    await flush();
    expect(screen.getByTestId("page")).toBeTruthy();
    return bridge;
  }

  const isLocked = () => screen.queryByText("Déverrouillez Velmora") !== null;

  it("should lock between 60 and 75 seconds after the last activity with a one-minute delay", async () => {
    await unlockedWith(1);
    act(() => vi.advanceTimersByTime(59_999));
    expect(isLocked()).toBe(false);
    let waited = 0;
    while (!isLocked() && waited < 15_001) {
      act(() => vi.advanceTimersByTime(500));
      waited += 500;
    }
    expect(isLocked()).toBe(true);
    expect(toastTexts()).toEqual(["Application verrouillée après une période d'inactivité."]);
  });

  it("should push the lock back on activity", async () => {
    await unlockedWith(1);
    act(() => vi.advanceTimersByTime(59_000));
    userMouseMove();
    act(() => vi.advanceTimersByTime(60_000));
    expect(isLocked()).toBe(false);
    act(() => vi.advanceTimersByTime(15_000));
    expect(isLocked()).toBe(true);
  });

  it.each([
    ["the window gets focus", () => fireEvent.focus(window)],
    [
      "the document becomes visible",
      () => {
        Object.defineProperty(document, "hidden", { configurable: true, value: false });
        fireEvent(document, new Event("visibilitychange"));
      },
    ],
  ])("should lock at once when %s after the delay", async (_name, comeBack) => {
    await unlockedWith(1);
    // Timers keep running with the window hidden; move the clock without firing them.
    vi.setSystemTime(Date.now() + 61_000);
    expect(isLocked()).toBe(false);
    act(comeBack);
    expect(isLocked()).toBe(true);
  });

  it("should not check when the document becomes hidden", async () => {
    await unlockedWith(1);
    vi.setSystemTime(Date.now() + 61_000);
    Object.defineProperty(document, "hidden", { configurable: true, value: true });
    act(() => {
      fireEvent(document, new Event("visibilitychange"));
    });
    expect(isLocked()).toBe(false);
    Object.defineProperty(document, "hidden", { configurable: true, value: false });
  });

  it("should set up no listener and no timer with a delay of 0", async () => {
    const add = vi.spyOn(window, "addEventListener");
    await unlockedWith(0);
    expect(add.mock.calls.filter(([name]) => name === "mousemove" || name === "focus")).toEqual([]);
    act(() => vi.advanceTimersByTime(10 * 60_000));
    expect(isLocked()).toBe(false);
    add.mockRestore();
  });

  it("should count the time in the print dialog as inactivity, tell the host when it ends, and lock once printing has ended", async () => {
    await unlockedWith(1);
    const printSpy = vi.spyOn(window, "print").mockImplementation(() => {});
    act(() => vi.advanceTimersByTime(20_000));
    act(() => ctx.print({ type: "prescription", detail: prescriptionDetail(null), profile: profile() }));
    act(() => vi.advanceTimersByTime(PRINT_DELAY_MS));
    expect(printSpy).toHaveBeenCalledTimes(1);
    // What is left of the delay when the dialog opens: the host closes the dialog then.
    expect(document.documentElement.dataset.autoLockInMs).toBe(String(40_000 - PRINT_DELAY_MS));
    // The dialog stays open ten minutes; the window sees no activity meanwhile.
    act(() => vi.advanceTimersByTime(10 * 60_000));
    fireEvent.focus(window);
    expect(isLocked()).toBe(false);
    expect(document.querySelector("#print-root .sheet")).not.toBeNull();
    act(() => {
      window.dispatchEvent(new Event(PRINT_ENDED_EVENT));
    });
    expect(isLocked()).toBe(true);
  });

  it("should tell the host of no lock to come when none is counting", async () => {
    await unlockedWith(0);
    document.documentElement.dataset.autoLockInMs = "5";
    vi.spyOn(window, "print").mockImplementation(() => {});
    act(() => ctx.print({ type: "prescription", detail: prescriptionDetail(null), profile: profile() }));
    act(() => vi.advanceTimersByTime(PRINT_DELAY_MS));
    expect(document.documentElement.dataset.autoLockInMs).toBeUndefined();
  });

  it("should count a new delay from the moment it is applied", async () => {
    await unlockedWith(1);
    act(() => vi.advanceTimersByTime(50_000));
    act(() => ctx.applyAuthStatus(status({ autoLockMinutes: 2 })));
    act(() => vi.advanceTimersByTime(119_000));
    expect(isLocked()).toBe(false);
    act(() => vi.advanceTimersByTime(15_000));
    expect(isLocked()).toBe(true);
  });
});
