import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, fireEvent, screen } from "@testing-library/react";
import type { ReactElement } from "react";
import { installBridge, removeBridge } from "../../test/fakeBridge";
import { renderWithApp, settle } from "../../test/renderWithApp";
import { CertificatesPage } from "../certificates/CertificatesPage";
import { MedicationsPage } from "../medications/MedicationsPage";
import { PatientsPage } from "../patients/PatientsPage";
import { PrescriptionsPage } from "../prescriptions/PrescriptionsPage";
import { patientListItem } from "../../test/fixtures";
import { pageWithinTotal } from "./usePagedList";

describe("pageWithinTotal", () => {
  it.each([
    [1, 51, 1],
    [1, 50, 0],
    [3, 101, 2],
    [2, 0, 2],
    [0, 0, 0],
  ])("page %i of a list of %i rows shows page %i", (page, total, expected) => {
    expect(pageWithinTotal(page, total, 50)).toBe(expected);
  });
});

// The list pages built on usePagedList, when a load fails: nothing may stand
// for the list but the alert and its retry.
interface ListCase {
  name: string;
  page: ReactElement;
  command: string;
  row: Record<string, unknown>;
  rowText: string;
  alert: string;
  empty: string;
  count: RegExp | null;
  search: string;
}

const CASES: ListCase[] = [
  {
    name: "patients",
    page: <PatientsPage />,
    command: "list_patients",
    row: { ...patientListItem() },
    rowText: "Amel Ben Salah",
    alert: "Impossible de charger les patients",
    empty: "Aucun patient enregistré",
    count: /\d+ patient/,
    search: "Rechercher par nom, prénom, téléphone ou fiche clinique…",
  },
  {
    name: "medications",
    page: <MedicationsPage />,
    command: "list_medications",
    row: { id: 1, code: "", name: "SIROP UN", dci: "", category: "", price: 1, refPrice: 0, ap: "", isCustom: false },
    rowText: "SIROP UN",
    alert: "Impossible de charger les médicaments",
    empty: "Aucun médicament trouvé",
    count: /références disponibles/,
    search: "Rechercher un médicament, une DCI ou un code…",
  },
  {
    name: "prescriptions",
    page: <PrescriptionsPage />,
    command: "list_prescriptions",
    row: { id: 1, number: "ORD-2025-0001", patientId: 1, patientName: "Amel Ben Salah", patientSex: "F", date: "2025-03-05", diagnosis: null, status: "final", itemCount: 1, createdAt: "" },
    rowText: "ORD-2025-0001",
    alert: "Impossible de charger les ordonnances",
    empty: "Aucune ordonnance enregistrée",
    count: null,
    search: "Rechercher par numéro, patient ou téléphone…",
  },
  {
    name: "certificates",
    page: <CertificatesPage />,
    command: "list_certificates",
    row: { id: 1, number: "CERT-2025-0001", patientId: 1, patientName: "Amel Ben Salah", patientSex: "F", kind: "presence", date: "2025-03-05", startDate: null, endDate: null, days: null, reason: null, createdAt: "" },
    rowText: "CERT-2025-0001",
    alert: "Impossible de charger les certificats",
    empty: "Aucun certificat enregistré",
    count: null,
    search: "Rechercher par numéro, patient, téléphone ou motif…",
  },
];

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  removeBridge();
  vi.useRealTimers();
});

// The page holds the alert and nothing that claims to be the list.
function expectOnlyTheAlert(c: ListCase) {
  expect(screen.getByText(c.alert)).toBeTruthy();
  expect(screen.getByText("Base verrouillée.")).toBeTruthy();
  expect(screen.queryByText(c.empty)).toBeNull();
  expect(screen.queryByText(c.rowText)).toBeNull();
  expect(document.querySelector(".table-card")).toBeNull();
  expect(document.querySelector(".pagination")).toBeNull();
  if (c.count) expect(document.body.textContent).not.toMatch(c.count);
}

describe.each(CASES)("the $name list when a load fails", (c) => {
  it("should show the alert with a retry and no empty practice when the first load fails", async () => {
    let fail = true;
    installBridge({
      [c.command]: () => {
        if (fail) throw "Base verrouillée.";
        return { items: [c.row], total: 1 };
      },
    });
    renderWithApp(c.page);
    await settle();
    expectOnlyTheAlert(c);

    fail = false;
    fireEvent.click(screen.getByRole("button", { name: "Réessayer" }));
    await settle();
    expect(screen.queryByText(c.alert)).toBeNull();
    expect(screen.getByText(c.rowText)).toBeTruthy();
  });

  it("should not present the earlier rows as the answer to a new search that failed", async () => {
    installBridge({
      [c.command]: (args) => {
        if (args.query !== "") throw "Base verrouillée.";
        return { items: [c.row], total: 1 };
      },
    });
    renderWithApp(c.page);
    await settle();
    expect(screen.getByText(c.rowText)).toBeTruthy();

    fireEvent.change(screen.getByPlaceholderText(c.search), { target: { value: "zzz" } });
    await act(async () => {
      vi.advanceTimersByTime(250);
    });
    await settle();
    expectOnlyTheAlert(c);
  });
});
