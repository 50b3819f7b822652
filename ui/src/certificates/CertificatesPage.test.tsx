import { afterEach, describe, expect, it, vi } from "vitest";
import { act, fireEvent, screen, within } from "@testing-library/react";
import { deferred, installBridge, removeBridge } from "../../test/fakeBridge";
import { DEFAULT_PROFILE } from "../api/profile";
import type { CertificateDetail, CertificateSummary } from "../api/types";
import { renderWithApp, settle } from "../../test/renderWithApp";
import { CertificatesPage } from "./CertificatesPage";
import { patient } from "../../test/fixtures";
import { installStyleSheets } from "../../test/styleSheet";

afterEach(() => {
  removeBridge();
  vi.useRealTimers();
});

function summary(id: number, overrides: Partial<CertificateSummary> = {}): CertificateSummary {
  return {
    id,
    number: `CERT-2025-${String(id).padStart(4, "0")}`,
    patientId: 1,
    patientName: "Amel Ben Salah",
    patientSex: "F",
    kind: "repos",
    date: "2025-03-05",
    startDate: "2025-03-05",
    endDate: "2025-03-07",
    days: 3,
    reason: null,
    createdAt: "2025-03-05 10:00:00",
    ...overrides,
  };
}

function detailOf(row: CertificateSummary, snapshot: string | null = null): CertificateDetail {
  return {
    certificate: {
      id: row.id,
      number: row.number,
      patientId: row.patientId,
      kind: row.kind,
      date: row.date,
      startDate: row.startDate,
      endDate: row.endDate,
      days: row.days,
      reason: row.reason,
      notes: null,
      doctorSnapshot: snapshot,
      createdAt: row.createdAt,
      updatedAt: row.createdAt,
    },
    patient: patient({ sex: "F" }),
  };
}

// A small store of certificates answering the list the way the host pages it.
function practice(rows: CertificateSummary[]) {
  const bridge = installBridge({
    list_certificates: ({ limit, offset }) => ({
      items: rows.slice(Number(offset), Number(offset) + Number(limit)),
      total: rows.length,
    }),
    get_certificate: ({ id }) => detailOf(rows.find((r) => r.id === id)!, '{"doctorName":"Dr Ancien"}'),
    delete_certificate: ({ id }) => {
      rows.splice(
        rows.findIndex((r) => r.id === id),
        1,
      );
      return null;
    },
  });
  return bridge;
}

const rowsShown = () => [...document.querySelectorAll<HTMLElement>("tbody tr")];
const iconButton = (label: string, scope: ParentNode = document) =>
  scope.querySelector(`button[aria-label="${label}"]`) as HTMLButtonElement;

describe("CertificatesPage", () => {
  it("should ask 15 rows per page and go back to the first page when the search or the filter changes", async () => {
    vi.useFakeTimers();
    const bridge = practice(Array.from({ length: 40 }, (_, i) => summary(i + 1)));
    renderWithApp(<CertificatesPage />);
    await settle();
    fireEvent.click(iconButton("Page suivante"));
    await settle();
    fireEvent.click(iconButton("Page suivante"));
    await settle();
    expect(screen.getByText("3 / 3")).toBeTruthy();
    expect(bridge.callsOf("list_certificates")).toEqual([
      { query: "", kind: "", limit: 15, offset: 0 },
      { query: "", kind: "", limit: 15, offset: 15 },
      { query: "", kind: "", limit: 15, offset: 30 },
    ]);

    fireEvent.change(screen.getByPlaceholderText("Rechercher par numéro, patient, téléphone ou motif…"), {
      target: { value: "ben" },
    });
    act(() => vi.advanceTimersByTime(250));
    await settle();
    expect(bridge.callsOf("list_certificates").slice(3)).toEqual([{ query: "ben", kind: "", limit: 15, offset: 0 }]);

    fireEvent.click(iconButton("Page suivante"));
    await settle();
    fireEvent.click(screen.getByRole("tab", { name: "Repos" }));
    await settle();
    expect(bridge.callsOf("list_certificates").slice(4)).toEqual([
      { query: "ben", kind: "", limit: 15, offset: 15 },
      { query: "ben", kind: "repos", limit: 15, offset: 0 },
    ]);
    expect(screen.getByRole("tab", { name: "Repos" }).className).toBe("segmented-active");
  });

  it("should tell an empty practice from a search that matches nothing, and reset the filters", async () => {
    vi.useFakeTimers();
    const bridge = practice([]);
    const app = renderWithApp(<CertificatesPage />);
    await settle();
    expect(screen.getByText("Aucun certificat enregistré")).toBeTruthy();
    expect(document.querySelector(".pagination")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Créer un certificat" }));
    expect(app.ctx.navigate).toHaveBeenCalledWith({ page: "certificate" });

    fireEvent.click(screen.getByRole("tab", { name: "Présence" }));
    await settle();
    expect(screen.getByText("Aucun certificat ne correspond")).toBeTruthy();
    fireEvent.change(screen.getByPlaceholderText("Rechercher par numéro, patient, téléphone ou motif…"), {
      target: { value: "zz" },
    });
    act(() => vi.advanceTimersByTime(250));
    await settle();
    fireEvent.click(screen.getByRole("button", { name: "Réinitialiser les filtres" }));
    act(() => vi.advanceTimersByTime(250));
    await settle();
    expect(bridge.callsOf("list_certificates").at(-1)).toEqual({ query: "", kind: "", limit: 15, offset: 0 });
    expect(screen.getByText("Aucun certificat enregistré")).toBeTruthy();
    expect((screen.getByPlaceholderText("Rechercher par numéro, patient, téléphone ou motif…") as HTMLInputElement).value).toBe("");
  });

  it("should show a failed load above the table", async () => {
    installBridge({
      list_certificates: () => {
        throw "disque plein";
      },
    });
    renderWithApp(<CertificatesPage />);
    await settle();
    const alert = document.querySelector(".alert-danger") as HTMLElement;
    expect(alert.textContent).toContain("Impossible de charger les certificats");
    expect(alert.textContent).toContain("disque plein");
  });

  it("should show the period of a rest, of a duplicated rest without dates, and of a presence", async () => {
    practice([
      summary(1, { reason: "Lombalgie" }),
      summary(2, { startDate: null, endDate: null, days: 0 }),
      summary(3, { kind: "presence", startDate: null, endDate: null, days: 0 }),
    ]);
    renderWithApp(<CertificatesPage />);
    await settle();
    const [rest, duplicate, presence] = rowsShown();
    expect(rest.querySelector(".cert-period-cell")!.textContent).toBe("05/03/2025 → 07/03/2025" + "3 jours");
    expect(rest.textContent).toContain("Lombalgie");
    expect(rest.querySelector(".avatar")!.textContent).toBe("AB");
    expect(duplicate.querySelector(".cert-period-cell span")!.textContent).toBe("— → —");
    expect(duplicate.querySelector(".cert-period-cell small")!.textContent).toBe("0 jour");
    expect(duplicate.textContent).toContain("Sans motif renseigné");
    expect(presence.querySelector(".cert-inline-muted")!.textContent).toBe("Consultation du jour");
    expect(presence.textContent).toContain("Présence");
  });

  it("should let a narrow window put a rest's end date under its start, never break a date", async () => {
    const removeSheets = installStyleSheets("certificates.css");
    try {
      practice([summary(1)]);
      renderWithApp(<CertificatesPage />);
      await settle();
      const cell = rowsShown()[0].querySelector(".cert-period-cell") as HTMLElement;
      const dates = [...cell.querySelectorAll(":scope > span > span")].map((part) => [part.textContent, getComputedStyle(part).whiteSpace]);
      expect([getComputedStyle(cell).whiteSpace, dates]).toEqual(["", [["05/03/2025 →", "nowrap"], ["07/03/2025", "nowrap"]]]);
    } finally {
      removeSheets();
    }
  });

  it("should open a certificate from its row, from Enter on the row and from its button, but not from the other actions", async () => {
    const bridge = practice([summary(4)]);
    bridge.handlers.get_certificate = () => new Promise(() => {});
    const app = renderWithApp(<CertificatesPage />);
    await settle();
    const [row] = rowsShown();
    fireEvent.click(row.querySelector("td")!);
    fireEvent.keyDown(row, { key: "Enter" });
    fireEvent.click(iconButton("Ouvrir", row));
    fireEvent.keyDown(iconButton("Imprimer", row), { key: "Enter" });
    fireEvent.click(iconButton("Imprimer", row));
    expect(app.ctx.navigate).toHaveBeenCalledTimes(3);
    expect(app.ctx.navigate).toHaveBeenCalledWith({ page: "certificate", id: 4 });
  });

  it("should print the stored certificate with its snapshot, marking the row busy meanwhile", async () => {
    const row = summary(4);
    const bridge = practice([row]);
    const answer = deferred<CertificateDetail>();
    bridge.handlers.get_certificate = () => answer.promise;
    const app = renderWithApp(<CertificatesPage />);
    await settle();
    const tr = rowsShown()[0];
    fireEvent.click(iconButton("Imprimer", tr));
    await settle();
    expect(["Imprimer", "Dupliquer", "Supprimer"].map((label) => iconButton(label, tr).disabled)).toEqual([true, true, true]);
    expect(iconButton("Ouvrir", tr).disabled).toBe(false);
    const detail = detailOf(row, '{"doctorName":"Dr Ancien","paperSize":"A5"}');
    answer.resolve(detail);
    await settle();
    expect(bridge.callsOf("get_certificate")).toEqual([{ id: 4 }]);
    expect(app.ctx.print).toHaveBeenCalledWith({ type: "certificate", detail, profile: DEFAULT_PROFILE });
    expect(iconButton("Imprimer", tr).disabled).toBe(false);
  });

  it.each([
    ["a rest without a period, as a fresh duplicate", { startDate: null, endDate: null, days: 0 }, "Renseignez la période de repos."],
    ["a rest without an end", { endDate: null, days: 0 }, "Renseignez la période de repos."],
    ["a rest ending before its start", { endDate: "2025-03-01", days: 0 }, "La date de fin doit être postérieure à la date de début."],
    ["a presence, which has no period", { kind: "presence", startDate: null, endDate: null, days: 0 }, null],
  ])("should print %s only when its period is valid, else open its editor with what is missing", async (_name, period, message) => {
    const row = summary(4, period);
    const bridge = practice([row]);
    bridge.handlers.get_certificate = () => detailOf(row);
    const app = renderWithApp(<CertificatesPage />);
    await settle();
    fireEvent.click(iconButton("Imprimer", rowsShown()[0]));
    await settle();
    if (message === null) {
      expect(app.ctx.print).toHaveBeenCalledWith({ type: "certificate", detail: detailOf(row), profile: DEFAULT_PROFILE });
      expect(app.toasts).toEqual([]);
    } else {
      expect(app.ctx.print).not.toHaveBeenCalled();
      expect(app.toasts).toEqual([["error", message]]);
      expect(app.ctx.navigate).toHaveBeenCalledWith({ page: "certificate", id: 4 });
    }
  });

  it("should duplicate a certificate and open the copy's editor", async () => {
    const bridge = practice([summary(4)]);
    bridge.handlers.duplicate_certificate = () => detailOf(summary(9, { number: "CERT-2025-0009" }));
    const app = renderWithApp(<CertificatesPage />);
    await settle();
    fireEvent.click(iconButton("Dupliquer", rowsShown()[0]));
    await settle();
    expect(bridge.callsOf("duplicate_certificate")).toEqual([{ id: 4 }]);
    expect(app.toasts).toEqual([["success", "Certificat dupliqué : CERT-2025-0009"]]);
    expect(app.ctx.refresh).toHaveBeenCalledTimes(1);
    expect(app.ctx.navigate).toHaveBeenCalledWith({ page: "certificate", id: 9 });
  });

  it("should delete only after confirmation, then reload the list", async () => {
    const bridge = practice([summary(4, { patientName: "Karim Jaziri", date: "2025-03-05" }), summary(5)]);
    const declined = renderWithApp(<CertificatesPage />, { confirmAnswer: false });
    await settle();
    fireEvent.click(iconButton("Supprimer", rowsShown()[0]));
    await settle();
    expect(declined.ctx.confirm).toHaveBeenCalledWith({
      title: "Supprimer le certificat CERT-2025-0004 ?",
      description: "Le certificat de Karim Jaziri du 05/03/2025 sera définitivement supprimé.",
      confirmLabel: "Supprimer",
      danger: true,
    });
    expect(bridge.callsOf("delete_certificate")).toEqual([]);
    expect(iconButton("Supprimer", rowsShown()[0]).disabled).toBe(false);
    declined.unmount();

    const app = renderWithApp(<CertificatesPage />);
    await settle();
    const listed = bridge.callsOf("list_certificates").length;
    fireEvent.click(iconButton("Supprimer", rowsShown()[0]));
    await settle();
    expect(bridge.callsOf("delete_certificate")).toEqual([{ id: 4 }]);
    expect(app.toasts).toEqual([["success", "Certificat supprimé."]]);
    expect(app.ctx.refresh).toHaveBeenCalledTimes(1);
    expect(bridge.callsOf("list_certificates").length).toBe(listed + 1);
    expect(rowsShown()).toHaveLength(1);
  });

  it("should report a failed action in an error toast and free the row", async () => {
    const bridge = practice([summary(4)]);
    bridge.handlers.duplicate_certificate = () => {
      throw "Certificat introuvable.";
    };
    const app = renderWithApp(<CertificatesPage />);
    await settle();
    const tr = rowsShown()[0];
    fireEvent.click(iconButton("Dupliquer", tr));
    await settle();
    expect(app.toasts).toEqual([["error", "Certificat introuvable."]]);
    expect(app.ctx.navigate).not.toHaveBeenCalled();
    expect(within(tr).getByRole("button", { name: "Dupliquer" }).hasAttribute("disabled")).toBe(false);
  });
});

// What a screen reader lands on carries a name: the search field (a
// placeholder is no name) and each row that opens its record.
describe("CertificatesPage, names", () => {
  it("Certificats: the search field and each row that opens a record are named", async () => {
    installBridge({
      list_certificates: () => ({
        items: [
          {
            id: 1,
            number: "CERT-2025-0001",
            kind: "repos",
            startDate: "2025-03-05",
            endDate: "2025-03-07",
            days: 3,
            reason: null,
            patientId: 1,
            patientName: "Amel Ben Salah",
            patientSex: "F",
            date: "2025-03-05",
            createdAt: "",
          },
        ],
        total: 1,
      }),
    });
    renderWithApp(<CertificatesPage />);
    await settle();
    expect(screen.getByRole("textbox", { name: "Rechercher un certificat" })).toBeTruthy();
    expect(screen.getByRole("row", { name: "Ouvrir le certificat CERT-2025-0001" }).tabIndex).toBe(0);
  });
});
