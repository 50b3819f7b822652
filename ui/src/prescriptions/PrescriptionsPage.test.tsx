import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, fireEvent, screen, within } from "@testing-library/react";
import { deferred, installBridge, removeBridge, type Handler } from "../../test/fakeBridge";
import { DEFAULT_PROFILE } from "../api/profile";
import type { PrescriptionSummary } from "../api/types";
import { EMPTY_PATIENT } from "../documents/documentDraft";
import { PrescriptionsPage } from "./PrescriptionsPage";
import { renderWithApp, settle } from "../../test/renderWithApp";
import { installStyleSheets } from "../../test/styleSheet";

function summary(id: number, over: Partial<PrescriptionSummary> = {}): PrescriptionSummary {
  return {
    id,
    number: `ORD-2025-${String(id).padStart(4, "0")}`,
    patientId: 1,
    patientName: "Amel Ben Salah",
    patientSex: "F",
    date: "2025-03-05",
    diagnosis: null,
    status: "final",
    itemCount: 1,
    createdAt: "",
    ...over,
  };
}

function detail(id: number, number: string) {
  return {
    prescription: { id, number, patientId: 1, date: "2025-03-05", diagnosis: null, notes: null, status: "draft", doctorSnapshot: null, createdAt: "", updatedAt: "" },
    patient: EMPTY_PATIENT,
    items: [],
  };
}

function bridge(rows: PrescriptionSummary[], total = rows.length, extra: Record<string, Handler> = {}) {
  return installBridge({ list_prescriptions: () => ({ items: rows, total }), ...extra });
}

async function advance(ms: number) {
  await act(async () => {
    vi.advanceTimersByTime(ms);
  });
  await settle();
}

const rowOf = (number: string) => screen.getByText(number).closest("tr") as HTMLTableRowElement;
const lastList = (fake: ReturnType<typeof installBridge>) => fake.callsOf("list_prescriptions").at(-1);

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  removeBridge();
  vi.useRealTimers();
});

describe("PrescriptionsPage", () => {
  it("should keep its actions reachable in a card that scrolls sideways, and each count pill in one line", async () => {
    const removeSheets = installStyleSheets("layout.css");
    try {
      bridge([summary(1, { itemCount: 5 })]);
      renderWithApp(<PrescriptionsPage />);
      await settle();
      const card = document.querySelector(".table-card") as HTMLElement;
      const pill = card.querySelector(".count-pill") as HTMLElement;
      expect([getComputedStyle(card).overflowX, getComputedStyle(pill).whiteSpace, pill.textContent]).toEqual([
        "auto",
        "nowrap",
        "5 médicaments",
      ]);
      expect(within(card).getAllByRole("button").map((b) => b.getAttribute("aria-label"))).toEqual([
        "Ouvrir",
        "Imprimer",
        "Dupliquer",
        "Supprimer",
      ]);
    } finally {
      removeSheets();
    }
  });

  it("should list fifteen a page and show each row's cells", async () => {
    const fake = bridge([summary(1, { itemCount: 3, diagnosis: "Angine", status: "draft" }), summary(2, { patientName: "Sami" })]);
    renderWithApp(<PrescriptionsPage />);
    expect(screen.getByText("Chargement des ordonnances…")).toBeTruthy();
    await settle();
    expect(fake.callsOf("list_prescriptions")).toEqual([{ query: "", status: "", limit: 15, offset: 0 }]);
    const first = within(rowOf("ORD-2025-0001"));
    expect(first.getByText("3 médicaments")).toBeTruthy();
    expect(first.getByText("Angine")).toBeTruthy();
    expect(first.getByText("Brouillon")).toBeTruthy();
    expect(first.getByText("05/03/2025")).toBeTruthy();
    const second = rowOf("ORD-2025-0002");
    expect(within(second).getByText("1 médicament")).toBeTruthy();
    expect(within(second).getByText("Sans diagnostic renseigné")).toBeTruthy();
    expect(second.querySelector(".avatar")?.textContent).toBe("S");
  });

  it("should go back to page 0 with one request once a typed search settles", async () => {
    const fake = bridge([summary(1)], 60);
    renderWithApp(<PrescriptionsPage />);
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Page suivante" }));
    fireEvent.click(screen.getByRole("button", { name: "Page suivante" }));
    await settle();
    expect(lastList(fake)).toMatchObject({ offset: 30 });
    const before = fake.callsOf("list_prescriptions").length;
    fireEvent.change(screen.getByPlaceholderText("Rechercher par numéro, patient ou téléphone…"), { target: { value: "ben" } });
    await advance(249);
    expect(fake.callsOf("list_prescriptions")).toHaveLength(before);
    await advance(1);
    expect(fake.callsOf("list_prescriptions").slice(before)).toEqual([{ query: "ben", status: "", limit: 15, offset: 0 }]);
  });

  it("should start from page 0 again when coming back to a status left on another page", async () => {
    const fake = bridge([summary(1)], 60);
    renderWithApp(<PrescriptionsPage />);
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Page suivante" }));
    await settle();
    expect(lastList(fake)).toMatchObject({ status: "", offset: 15 });
    fireEvent.click(screen.getByRole("tab", { name: "Brouillons" }));
    await settle();
    expect(lastList(fake)).toMatchObject({ status: "draft", offset: 0 });
    fireEvent.click(screen.getByRole("tab", { name: "Toutes" }));
    await settle();
    expect(lastList(fake)).toMatchObject({ status: "", offset: 0 });
  });

  it("should filter by status, show the filtered empty state and reset the filters", async () => {
    const fake = bridge([]);
    renderWithApp(<PrescriptionsPage />);
    await settle();
    expect(screen.getByText("Aucune ordonnance enregistrée")).toBeTruthy();
    fireEvent.click(screen.getByRole("tab", { name: "Brouillons" }));
    await settle();
    expect(lastList(fake)).toMatchObject({ status: "draft", offset: 0 });
    expect(screen.getByRole("tab", { name: "Brouillons" }).className).toBe("segmented-active");
    expect(screen.getByText("Aucune ordonnance ne correspond")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Réinitialiser les filtres" }));
    await settle();
    expect(lastList(fake)).toMatchObject({ status: "", query: "" });
    expect(screen.getByText("Aucune ordonnance enregistrée")).toBeTruthy();
  });

  it("should show a failed list as an alert and keep the rows already shown", async () => {
    let fail = false;
    installBridge({
      list_prescriptions: () => {
        if (fail) throw "Base verrouillée.";
        return { items: [summary(1)], total: 1 };
      },
    });
    const harness = renderWithApp(<PrescriptionsPage />);
    await settle();
    fail = true;
    harness.bumpRefresh();
    await settle();
    expect(screen.getByText("Impossible de charger les ordonnances")).toBeTruthy();
    expect(screen.getByText("Base verrouillée.")).toBeTruthy();
    expect(screen.getByText("ORD-2025-0001")).toBeTruthy();
  });

  it("should open a row on click and on Enter, but not from its actions cell", async () => {
    bridge([summary(4)]);
    const harness = renderWithApp(<PrescriptionsPage />);
    await settle();
    const row = rowOf("ORD-2025-0004");
    fireEvent.click(row);
    fireEvent.keyDown(row, { key: "Enter" });
    fireEvent.keyDown(within(row).getByRole("button", { name: "Dupliquer" }), { key: "Enter" });
    fireEvent.click(within(row).getByRole("button", { name: "Ouvrir" }));
    expect(harness.ctx.navigate).toHaveBeenCalledTimes(3);
    expect(harness.ctx.navigate).toHaveBeenCalledWith({ page: "editor", id: 4 });
  });

  it("should print a row with the read detail, keeping only that row busy meanwhile", async () => {
    const answer = deferred<unknown>();
    bridge([summary(1), summary(2)], 2, { get_prescription: () => answer.promise });
    const harness = renderWithApp(<PrescriptionsPage />);
    await settle();
    fireEvent.click(within(rowOf("ORD-2025-0001")).getByRole("button", { name: "Imprimer" }));
    const disabled = (number: string) =>
      ["Imprimer", "Dupliquer", "Supprimer"].map((name) => (within(rowOf(number)).getByRole("button", { name }) as HTMLButtonElement).disabled);
    expect(disabled("ORD-2025-0001")).toEqual([true, true, true]);
    expect(disabled("ORD-2025-0002")).toEqual([false, false, false]);
    await act(async () => answer.resolve(detail(1, "ORD-2025-0001")));
    expect(harness.ctx.print).toHaveBeenCalledWith({ type: "prescription", detail: detail(1, "ORD-2025-0001"), profile: DEFAULT_PROFILE });
    expect(disabled("ORD-2025-0001")).toEqual([false, false, false]);
  });

  it("should duplicate a row, reload, and open the copy", async () => {
    const fake = bridge([summary(1)], 1, { duplicate_prescription: () => detail(9, "ORD-2025-0009") });
    const harness = renderWithApp(<PrescriptionsPage />);
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Dupliquer" }));
    await settle();
    expect(fake.callsOf("duplicate_prescription")).toEqual([{ id: 1 }]);
    expect(harness.toasts).toEqual([["success", "Ordonnance dupliquée : ORD-2025-0009"]]);
    expect(harness.ctx.refresh).toHaveBeenCalledTimes(1);
    expect(fake.callsOf("list_prescriptions")).toHaveLength(2);
    expect(harness.ctx.navigate).toHaveBeenCalledWith({ page: "editor", id: 9 });
  });

  it.each([
    [true, [{ id: 3 }], [["success", "Ordonnance supprimée."]]],
    [false, [], []],
  ])("should delete only when confirmed (%s)", async (answer, deletes, toasts) => {
    const fake = bridge([summary(3, { date: "2025-12-01" })], 1, { delete_prescription: () => null });
    const harness = renderWithApp(<PrescriptionsPage />, { confirmAnswer: answer });
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Supprimer" }));
    await settle();
    expect(harness.ctx.confirm).toHaveBeenCalledWith({
      title: "Supprimer l'ordonnance ORD-2025-0003 ?",
      description: "L'ordonnance de Amel Ben Salah du 01/12/2025 sera définitivement supprimée.",
      confirmLabel: "Supprimer",
      danger: true,
    });
    expect(fake.callsOf("delete_prescription")).toEqual(deletes);
    expect(harness.toasts).toEqual(toasts);
  });

  it("should step back to the last page with rows when a deletion empties the page shown", async () => {
    let rows = Array.from({ length: 16 }, (_, i) => summary(i + 1));
    const fake = installBridge({
      list_prescriptions: (args) => ({ items: rows.slice(args.offset as number, (args.offset as number) + 15), total: rows.length }),
      delete_prescription: (args) => {
        rows = rows.filter((row) => row.id !== args.id);
        return null;
      },
    });
    renderWithApp(<PrescriptionsPage />);
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Page suivante" }));
    await settle();
    expect(screen.getByText("ORD-2025-0016")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Supprimer" }));
    await settle();
    await settle();
    expect(fake.callsOf("list_prescriptions").map((args) => args.offset)).toEqual([0, 15, 15, 0]);
    expect(screen.getByText("ORD-2025-0015")).toBeTruthy();
    expect(screen.queryByText("Aucune ordonnance enregistrée")).toBeNull();
  });

  it("should show a failed action's message as an error toast", async () => {
    bridge([summary(1)], 1, {
      duplicate_prescription: () => {
        throw "Ordonnance introuvable.";
      },
    });
    const harness = renderWithApp(<PrescriptionsPage />);
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Dupliquer" }));
    await settle();
    expect(harness.toasts).toEqual([["error", "Ordonnance introuvable."]]);
    expect(harness.ctx.navigate).not.toHaveBeenCalled();
  });
});

// What a screen reader lands on carries a name: the search field (a
// placeholder is no name) and each row that opens its record.
describe("PrescriptionsPage, names", () => {
  it("Ordonnances: the search field and each row that opens a record are named", async () => {
    installBridge({
      list_prescriptions: () => ({
        items: [{ id: 1, number: "ORD-2025-0001", diagnosis: null, status: "final", itemCount: 1, patientId: 1, patientName: "Amel Ben Salah", patientSex: "F", date: "2025-03-05", createdAt: "" }],
        total: 1,
      }),
    });
    renderWithApp(<PrescriptionsPage />);
    await settle();
    expect(screen.getByRole("textbox", { name: "Rechercher une ordonnance" })).toBeTruthy();
    expect(screen.getByRole("row", { name: "Ouvrir l'ordonnance ORD-2025-0001" }).tabIndex).toBe(0);
  });
});
