import { afterEach, describe, expect, it, vi } from "vitest";
import { act, fireEvent, screen, within } from "@testing-library/react";
import { installBridge, removeBridge } from "../../test/fakeBridge";
import type { PatientListItem } from "../api/types";
import { PatientsPage } from "./PatientsPage";
import { renderWithApp, settle } from "../../test/renderWithApp";
import { patientListItem } from "../../test/fixtures";

// The import dialog is its own screen; here only its two outcomes matter.
vi.mock("../patient_import/ImportDialog", () => ({
  SqlImportDialog: ({ onClose, onImported }: { onClose: () => void; onImported: () => void }) => (
    <div data-testid="import-dialog">
      <button type="button" onClick={onImported}>
        imported
      </button>
      <button type="button" onClick={onClose}>
        close
      </button>
    </div>
  ),
}));

afterEach(() => {
  removeBridge();
  vi.useRealTimers();
});

function row(id: number, overrides: Partial<PatientListItem> = {}): PatientListItem {
  return patientListItem({
    id,
    firstName: `Prénom${id}`,
    lastName: `Nom${id}`,
    createdAt: "2025-01-01 10:00:00",
    updatedAt: "2025-01-01 10:00:00",
    ...overrides,
  });
}

// A tiny patient store answering the list the way the host pages it, but
// with at most `shown` rows of each page: jsdom is slow over 50-row tables.
function practice(count: number, shown = 3) {
  const patients = Array.from({ length: count }, (_, i) => row(i + 1));
  const bridge = installBridge({
    list_patients: ({ limit, offset }) => ({
      items: patients.slice(Number(offset), Number(offset) + Math.min(Number(limit), shown)),
      total: patients.length,
    }),
    delete_patient: ({ id }) => {
      patients.splice(
        patients.findIndex((p) => p.id === id),
        1,
      );
      return null;
    },
  });
  return { patients, bridge };
}

const rows = () => [...document.querySelectorAll("tbody tr")];
// Role queries are slow over a table of 50 rows; icon buttons carry their label.
const iconButton = (label: string) => document.querySelector(`button[aria-label="${label}"]`) as HTMLButtonElement | null;

describe("PatientsPage", () => {
  it("should send one list request 250 ms after the last keystroke, from page 0", async () => {
    vi.useFakeTimers();
    const { bridge } = practice(51);
    renderWithApp(<PatientsPage />);
    await settle();
    fireEvent.click(iconButton("Page suivante")!);
    await settle();
    expect(bridge.callsOf("list_patients").map((a) => a.offset)).toEqual([0, 50]);
    const field = screen.getByPlaceholderText("Rechercher par nom, prénom, téléphone ou fiche clinique…");
    for (const text of ["b", "be", "ben"]) {
      fireEvent.change(field, { target: { value: text } });
      act(() => vi.advanceTimersByTime(200));
    }
    expect(bridge.callsOf("list_patients")).toHaveLength(2);
    act(() => vi.advanceTimersByTime(50));
    await settle();
    expect(bridge.callsOf("list_patients").slice(2)).toEqual([{ query: "ben", limit: 50, offset: 0 }]);
  });

  it("should move back to the last page by itself when a deletion empties the page it shows", async () => {
    const { bridge } = practice(51);
    const app = renderWithApp(<PatientsPage />);
    await settle();
    fireEvent.click(iconButton("Page suivante")!);
    await settle();
    expect(rows()).toHaveLength(1);
    fireEvent.click(screen.getByRole("button", { name: "Supprimer le patient" }));
    await settle();
    expect(app.ctx.confirm).toHaveBeenCalledWith({
      title: "Supprimer Prénom51 Nom51 ?",
      description:
        "La fiche patient sera définitivement supprimée. Les ordonnances et certificats existants doivent être supprimés au préalable.",
      confirmLabel: "Supprimer le patient",
      danger: true,
    });
    expect(bridge.callsOf("delete_patient")).toEqual([{ id: 51 }]);
    expect(app.toasts).toEqual([["success", "Patient supprimé."]]);
    expect(app.ctx.refresh).toHaveBeenCalled();
    expect(bridge.callsOf("list_patients").map((a) => a.offset)).toEqual([0, 50, 50, 0]);
    expect(rows()).toHaveLength(3);
    expect(iconButton("Page suivante")).toBeNull();
  });

  it("should show the marks of a patient without contact, birth date or visit", async () => {
    installBridge({
      list_patients: () => ({
        items: [row(1), row(2, { phone: "+216 20 111 222", clinicalRecord: "9265", birthDate: "1980-04-02", prescriptionCount: 3, lastVisit: "2000-01-01" })],
        total: 2,
      }),
    });
    renderWithApp(<PatientsPage />);
    expect(document.querySelector(".list-count")?.textContent).toBe("Chargement…");
    expect(screen.getByText("Chargement des patients…")).toBeTruthy();
    await settle();
    expect(document.querySelector(".list-count")?.textContent).toBe("2 patients");
    const [bare, full] = rows().map((r) => r.querySelectorAll("td"));
    expect(bare[0].textContent).toBe("PNPrénom1 Nom1Coordonnées non renseignées");
    expect(bare[1].textContent).toBe("Âge non renseigné—");
    expect(bare[2].textContent).toBe("—");
    expect(bare[3].querySelector(".count-pill")?.className).toBe("count-pill count-pill-muted");
    expect(bare[3].textContent).toBe("0");
    expect(bare[4].textContent).toBe("Jamais");
    expect(full[0].querySelector(".clinical-record")?.textContent).toBe("Fiche clinique : 9265");
    expect(full[1].querySelector("small")?.textContent).toBe("Date renseignée");
    expect(full[3].querySelector(".count-pill")?.className).toBe("count-pill");
  });

  it("should show the host's refusal when a patient with documents is deleted, and keep the row", async () => {
    const refusal = "Ce patient a 2 ordonnance(s) et 1 certificat(s). Supprimez-les d'abord avant de supprimer le patient.";
    installBridge({
      list_patients: () => ({ items: [row(1)], total: 1 }),
      delete_patient: () => {
        throw refusal;
      },
    });
    const app = renderWithApp(<PatientsPage />);
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Supprimer le patient" }));
    await settle();
    expect(app.toasts).toEqual([["error", refusal]]);
    expect(rows()).toHaveLength(1);
    expect((screen.getByRole("button", { name: "Supprimer le patient" }) as HTMLButtonElement).disabled).toBe(false);
    expect(app.ctx.refresh).not.toHaveBeenCalled();
  });

  it("should do nothing when the deletion is not confirmed", async () => {
    const { bridge } = practice(1);
    renderWithApp(<PatientsPage />, { confirmAnswer: false });
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Supprimer le patient" }));
    await settle();
    expect(bridge.callsOf("delete_patient")).toEqual([]);
  });

  it("should open the new patient's page after a creation, and stay on the list after an edit", async () => {
    const bridge = installBridge({
      list_patients: () => ({ items: [row(1)], total: 1 }),
      create_patient: ({ input }) => ({ ...row(9), ...(input as object) }),
      update_patient: ({ id }) => row(Number(id)),
    });
    const app = renderWithApp(<PatientsPage />, { route: { page: "patients", create: true } });
    await settle();
    // The route asked for the dialog at once.
    const dialog = screen.getByRole("dialog");
    fireEvent.change(within(dialog).getByLabelText(/^Prénom/), { target: { value: "Amel" } });
    fireEvent.change(within(dialog).getByLabelText(/^Nom/), { target: { value: "Ben Salah" } });
    fireEvent.click(within(dialog).getByRole("button", { name: "Créer le patient" }));
    await settle();
    expect(app.ctx.navigate).toHaveBeenCalledWith({ page: "patient", id: 9 });
    expect(screen.queryByRole("dialog")).toBeNull();

    vi.mocked(app.ctx.navigate).mockClear();
    fireEvent.click(screen.getByRole("button", { name: "Modifier la fiche" }));
    fireEvent.click(screen.getByRole("button", { name: "Enregistrer les modifications" }));
    await settle();
    expect(bridge.callsOf("update_patient").map((a) => a.id)).toEqual([1]);
    expect(app.ctx.navigate).not.toHaveBeenCalled();
    expect(app.ctx.refresh).toHaveBeenCalledTimes(2);
    expect(bridge.callsOf("list_patients")).toHaveLength(3);
  });

  it("should open a row by click or by Enter on the row, but not from its actions", async () => {
    installBridge({ list_patients: () => ({ items: [row(4)], total: 1 }) });
    const app = renderWithApp(<PatientsPage />);
    await settle();
    const [line] = rows() as HTMLElement[];
    fireEvent.click(screen.getByRole("button", { name: "Créer une ordonnance" }));
    expect(app.ctx.navigate).toHaveBeenCalledWith({ page: "editor", patientId: 4 });
    fireEvent.keyDown(screen.getByRole("button", { name: "Modifier la fiche" }), { key: "Enter" });
    expect(app.ctx.navigate).toHaveBeenCalledTimes(1);
    fireEvent.keyDown(line, { key: "Enter" });
    fireEvent.click(line.querySelector("td")!);
    expect(vi.mocked(app.ctx.navigate).mock.calls.slice(1)).toEqual([[{ page: "patient", id: 4 }], [{ page: "patient", id: 4 }]]);
  });

  it("should show the empty states and the load failure", async () => {
    vi.useFakeTimers();
    const answers: Array<() => unknown> = [
      () => ({ items: [], total: 0 }),
      () => ({ items: [], total: 0 }),
      () => {
        throw "database is locked";
      },
    ];
    installBridge({ list_patients: () => answers.shift()!() });
    renderWithApp(<PatientsPage />);
    await settle();
    expect(screen.getByText("Aucun patient enregistré")).toBeTruthy();
    expect(document.querySelector(".list-hint")).not.toBeNull();
    fireEvent.change(screen.getByRole("textbox"), { target: { value: "zz" } });
    act(() => vi.advanceTimersByTime(250));
    await settle();
    expect(screen.getByText("Aucun patient trouvé")).toBeTruthy();
    expect(document.querySelector(".list-hint")).toBeNull();
    expect(document.querySelector(".list-count")?.textContent).toBe("0 patient trouvé(s)");
    fireEvent.click(within(document.querySelector(".empty-state") as HTMLElement).getByRole("button", { name: "Effacer la recherche" }));
    act(() => vi.advanceTimersByTime(250));
    await settle();
    expect(document.querySelector(".alert-danger")?.textContent).toBe("Impossible de charger les patientsdatabase is lockedRéessayer");
  });

  it("should open the import dialog from its header button and reload after an import", async () => {
    const { bridge } = practice(2);
    const app = renderWithApp(<PatientsPage />);
    await settle();
    expect(screen.queryByTestId("import-dialog")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Importer un dump SQL" }));
    fireEvent.click(screen.getByRole("button", { name: "imported" }));
    await settle();
    expect(bridge.callsOf("list_patients")).toHaveLength(2);
    expect(app.ctx.refresh).toHaveBeenCalledTimes(1);
    fireEvent.click(screen.getByRole("button", { name: "close" }));
    expect(screen.queryByTestId("import-dialog")).toBeNull();
  });
});

// What a screen reader lands on carries a name: the search field (a
// placeholder is no name) and each row that opens its record.
describe("PatientsPage, names", () => {
  it("Patients: the search field and each row that opens a record are named", async () => {
    installBridge({ list_patients: () => ({ items: [patientListItem()], total: 1 }) });
    renderWithApp(<PatientsPage />);
    await settle();
    expect(screen.getByRole("textbox", { name: "Rechercher un patient" })).toBeTruthy();
    expect(screen.getByRole("row", { name: "Ouvrir la fiche de Amel Ben Salah" }).tabIndex).toBe(0);
  });
});
