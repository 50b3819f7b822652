import { afterEach, describe, expect, it, vi } from "vitest";
import { useState } from "react";
import { act, fireEvent, screen } from "@testing-library/react";
import { deferred, installBridge, removeBridge } from "../../test/fakeBridge";
import { renderInApp } from "../../test/appHarness";
import { profile } from "../../test/fixtures";
import type { PrescriptionSummary, Stats } from "../api/types";
import { HostTimersPaused } from "../lib/hostTimers";
import { Dashboard } from "./Dashboard";

function summary(id: number, overrides: Partial<PrescriptionSummary> = {}): PrescriptionSummary {
  return {
    id,
    number: `ORD-2025-${String(id).padStart(4, "0")}`,
    patientId: 1,
    patientName: "Amel Ben Salah",
    patientSex: "F",
    date: "2025-03-05",
    diagnosis: null,
    status: "final",
    itemCount: 2,
    createdAt: "2025-03-05 10:00:00",
    ...overrides,
  };
}

function stats(overrides: Partial<Stats> = {}): Stats {
  return { patientCount: 0, prescriptionCount: 0, certificateCount: 0, todayCount: 0, medicationCount: 3345, recent: [], ...overrides };
}

async function flush() {
  await act(async () => {
    for (let i = 0; i < 5; i++) await Promise.resolve();
  });
}

function statValue(label: string): string {
  const card = screen.getByText(label).closest(".stat-card");
  return card?.querySelector(".stat-value")?.textContent ?? "";
}

afterEach(() => {
  removeBridge();
  vi.useRealTimers();
});

function statHint(label: string): string {
  const card = screen.getByText(label).closest(".stat-card");
  return card?.querySelector(".stat-hint")?.textContent ?? "";
}

let setLocked: (locked: boolean) => void = () => {};

/** The dashboard in the kept frame, which the lock hides and gives back. */
function LockableDashboard() {
  const [locked, lock] = useState(false);
  setLocked = lock;
  return (
    <HostTimersPaused.Provider value={locked}>
      <Dashboard />
    </HostTimersPaused.Provider>
  );
}

describe("Dashboard", () => {
  it("should ask get_stats with no arguments and show a new practice with only the catalogue counted", async () => {
    const bridge = installBridge({ get_stats: () => stats() });
    renderInApp(<Dashboard />);
    expect(statValue("Patients")).toBe("—");
    expect(screen.getByText("Chargement de l'activité…")).toBeTruthy();
    await flush();
    expect(bridge.callsOf("get_stats")).toEqual([{}]);
    expect(["Patients", "Ordonnances", "Certificats", "Aujourd'hui", "Médicaments"].map(statValue)).toEqual([
      "0",
      "0",
      "0",
      "0",
      "3\u202f345",
    ]);
    expect(screen.getByText("Aucune ordonnance pour le moment")).toBeTruthy();
  });

  it("should greet the doctor by name or as Docteur, with the matching profile card", async () => {
    installBridge({ get_stats: () => stats() });
    const named = renderInApp(<Dashboard />, { profile: profile({ doctorName: "Karim Haddad" }) });
    await flush();
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Bonjour, Karim Haddad");
    fireEvent.click(screen.getByRole("button", { name: "Modifier mes informations" }));
    expect(named.navigate).toHaveBeenLastCalledWith({ page: "settings" });
    named.unmount();

    renderInApp(<Dashboard />, { profile: profile({ doctorName: "  " }) });
    await flush();
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Bonjour, Docteur");
    expect(screen.getByRole("button", { name: "Compléter mon profil" })).toBeTruthy();
  });

  it("should open each page from the tiles, the hero, the quick actions and the recent rows", async () => {
    installBridge({ get_stats: () => stats({ recent: [summary(9, { itemCount: 1, status: "draft" }), summary(7)] }) });
    const app = renderInApp(<Dashboard />);
    await flush();
    const go = (name: string | RegExp, index = 0) => {
      fireEvent.click(screen.getAllByRole("button", { name })[index]);
      return app.navigate.mock.lastCall?.[0];
    };
    expect(go("Nouveau patient")).toEqual({ page: "patients", create: true });
    expect(go(/^Ajouter un patient/)).toEqual({ page: "patients", create: true });
    expect(go(/^Rédiger un certificat/)).toEqual({ page: "certificate" });
    expect(go("Créer une ordonnance")).toEqual({ page: "editor" });
    expect(go("Tout voir")).toEqual({ page: "prescriptions" });
    fireEvent.click(screen.getByText("Aujourd'hui").closest("button")!);
    expect(app.navigate).toHaveBeenLastCalledWith({ page: "prescriptions" });

    const rows = [...document.querySelectorAll(".recent-row")];
    expect(rows.map((r) => r.querySelector(".recent-items")?.textContent)).toEqual(["1 médicament", "2 médicaments"]);
    expect(rows[0].textContent).toContain("ORD-2025-0009 · 05/03/2025");
    expect(rows[0].textContent).toContain("Brouillon");
    fireEvent.click(rows[1]);
    expect(app.navigate).toHaveBeenLastCalledWith({ page: "editor", id: 7 });
  });

  it("should show the host's message with a retry after a failure, the cards unknown and no recent list", async () => {
    let fail = true;
    const bridge = installBridge({
      get_stats: () => {
        if (fail) throw "database is locked";
        return stats({ patientCount: 4 });
      },
    });
    renderInApp(<Dashboard />);
    await flush();
    expect(document.querySelector(".inline-error")?.textContent).toContain("database is locked");
    expect(statValue("Patients")).toBe("—");
    expect(document.querySelector(".recent-list")).toBeNull();
    expect(screen.queryByText("Aucune ordonnance pour le moment")).toBeNull();

    fail = false;
    fireEvent.click(screen.getByRole("button", { name: "Réessayer" }));
    await flush();
    expect(bridge.callsOf("get_stats")).toHaveLength(2);
    expect(document.querySelector(".inline-error")).toBeNull();
    expect(statValue("Patients")).toBe("4");
  });

  it("should load again at each refresh of the application, keeping the previous numbers meanwhile", async () => {
    const answers = [deferred<Stats>(), deferred<Stats>()];
    let call = 0;
    installBridge({ get_stats: () => answers[call++].promise });
    const app = renderInApp(<Dashboard />);
    await act(async () => answers[0].resolve(stats({ patientCount: 2, recent: [summary(1)] })));
    act(() => app.bumpRefresh());
    expect(call).toBe(2);
    expect(statValue("Patients")).toBe("2");
    expect(document.querySelectorAll(".recent-row")).toHaveLength(1);
    await act(async () => answers[1].resolve(stats({ patientCount: 3 })));
    expect(statValue("Patients")).toBe("3");
  });
  it.each([
    [1, ["1", "enregistré"], ["1", "ordonnance créée"], ["1", "référence"]],
    [0, ["0", "enregistré"], ["0", "ordonnance créée"], ["0", "référence"]],
    [2, ["2", "enregistrés"], ["2", "ordonnances créées"], ["2", "références"]],
  ])("should write the words of a count of %i as the number asks", async (count, patients, today, medications) => {
    installBridge({ get_stats: () => stats({ patientCount: count, todayCount: count, medicationCount: count }) });
    renderInApp(<Dashboard />);
    await flush();
    expect([patients, today, medications]).toEqual(
      ["Patients", "Aujourd'hui", "Médicaments"].map((label) => [statValue(label), statHint(label)]),
    );
  });

  it("should turn to the new day at midnight, with the date and today's count read afresh", async () => {
    vi.useFakeTimers({ toFake: ["setTimeout", "clearTimeout", "Date"] });
    vi.setSystemTime(new Date(2026, 11, 31, 23, 59, 30));
    const answers = [stats({ todayCount: 4 }), stats({ todayCount: 0 })];
    const bridge = installBridge({ get_stats: () => answers[Math.min(bridge.callsOf("get_stats").length - 1, 1)] });
    renderInApp(<Dashboard />);
    await flush();
    const subtitle = () => document.querySelector(".page-header p")?.textContent;
    expect([subtitle(), statValue("Aujourd'hui")]).toEqual(["Jeudi 31 décembre 2026", "4"]);
    await act(async () => vi.advanceTimersByTime(29_000));
    expect(bridge.callsOf("get_stats")).toHaveLength(1);
    await act(async () => vi.advanceTimersByTime(1_000));
    await flush();
    expect([subtitle(), statValue("Aujourd'hui")]).toEqual(["Vendredi 1 janvier 2027", "0"]);
    expect(bridge.callsOf("get_stats")).toHaveLength(2);
  });

  it("should read the counts afresh whenever it is shown again, but not under the lock", async () => {
    const bridge = installBridge({ get_stats: () => stats() });
    renderInApp(<LockableDashboard />);
    await flush();
    const calls = () => bridge.callsOf("get_stats").length;
    expect(calls()).toBe(1);
    await act(async () => fireEvent.focus(window));
    expect(calls()).toBe(2);
    Object.defineProperty(document, "hidden", { configurable: true, value: false });
    await act(async () => fireEvent(document, new Event("visibilitychange")));
    expect(calls()).toBe(3);
    act(() => setLocked(true));
    await act(async () => fireEvent.focus(window));
    expect(calls()).toBe(3);
    act(() => setLocked(false));
    await flush();
    expect(calls()).toBe(4);
  });
});
