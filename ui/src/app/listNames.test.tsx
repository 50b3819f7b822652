// The lists name what a screen reader lands on: their search field (a
// placeholder is no name), the catalogue's category filter, and each row
// that opens its record.
import { afterEach, describe, expect, it } from "vitest";
import { screen } from "@testing-library/react";
import type { ReactElement } from "react";
import { installBridge, removeBridge, type Handler } from "../../test/fakeBridge";
import { renderWithApp, settle } from "../../test/renderWithApp";
import { CertificatesPage } from "../certificates/CertificatesPage";
import { MedicationsPage } from "../medications/MedicationsPage";
import { PatientsPage } from "../patients/PatientsPage";
import { PrescriptionsPage } from "../prescriptions/PrescriptionsPage";
import { patientListItem } from "../../test/fixtures";

afterEach(() => removeBridge());

const one = (item: object) => () => ({ items: [item], total: 1 });
const amel = { patientId: 1, patientName: "Amel Ben Salah", patientSex: "F", date: "2025-03-05", createdAt: "" };

const lists: Array<[string, ReactElement, Record<string, Handler>, string, string | null]> = [
  [
    "Patients",
    <PatientsPage />,
    {
      list_patients: one(patientListItem()),
    },
    "Rechercher un patient",
    "Ouvrir la fiche de Amel Ben Salah",
  ],
  [
    "Ordonnances",
    <PrescriptionsPage />,
    { list_prescriptions: one({ id: 1, number: "ORD-2025-0001", diagnosis: null, status: "final", itemCount: 1, ...amel }) },
    "Rechercher une ordonnance",
    "Ouvrir l'ordonnance ORD-2025-0001",
  ],
  [
    "Certificats",
    <CertificatesPage />,
    {
      list_certificates: one({ id: 1, number: "CERT-2025-0001", kind: "repos", startDate: "2025-03-05", endDate: "2025-03-07", days: 3, reason: null, ...amel }),
    },
    "Rechercher un certificat",
    "Ouvrir le certificat CERT-2025-0001",
  ],
  [
    "Médicaments",
    <MedicationsPage />,
    { list_medications: one({ id: 1, code: "", name: "Doliprane", dci: "", category: "E", price: 1.5, refPrice: 0, ap: "", isCustom: false }) },
    "Rechercher un médicament",
    null,
  ],
];

describe("list names", () => {
  it.each(lists)("%s: the search field and each row that opens a record are named", async (_page, page, handlers, search, row) => {
    installBridge(handlers);
    renderWithApp(page);
    await settle();
    expect(screen.getByRole("textbox", { name: search })).toBeTruthy();
    if (row) expect(screen.getByRole("row", { name: row }).tabIndex).toBe(0);
  });

  it("Médicaments: the category filter is named", async () => {
    installBridge(lists[3][2]);
    renderWithApp(<MedicationsPage />);
    await settle();
    expect(screen.getByRole("combobox", { name: "Catégorie" })).toBeTruthy();
  });
});
