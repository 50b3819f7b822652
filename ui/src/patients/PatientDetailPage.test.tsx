import { afterEach, describe, expect, it, vi } from "vitest";
import { act, fireEvent, screen, within } from "@testing-library/react";
import { deferred, installBridge, removeBridge } from "../../test/fakeBridge";
import { patient, prescriptionDetail } from "../../test/fixtures";
import type { CertificateSummary, PatientDetail, PrescriptionSummary } from "../api/types";
import { PatientDetailPage } from "./PatientDetailPage";
import { renderWithApp, settle } from "../../test/renderWithApp";

afterEach(removeBridge);

const PATIENT = patient({
  id: 7,
  sex: "F",
  phone: "+216 20 111 222",
  insurance: "CNAM",
  allergies: "Pénicilline",
  notes: "Diabète type 2\nHypertension",
  createdAt: "2025-01-01 10:00:00",
  updatedAt: "2025-01-01 10:00:00",
});

function prescription(id: number, overrides: Partial<PrescriptionSummary> = {}): PrescriptionSummary {
  return {
    id,
    number: `ORD-2025-000${id}`,
    patientId: 7,
    patientName: "Amel Ben Salah",
    patientSex: "F",
    date: "2025-03-05",
    diagnosis: null,
    status: "draft",
    itemCount: 1,
    createdAt: "2025-03-05 10:00:00",
    ...overrides,
  };
}

function certificate(id: number, overrides: Partial<CertificateSummary> = {}): CertificateSummary {
  return {
    id,
    number: `CERT-2025-000${id}`,
    patientId: 7,
    patientName: "Amel Ben Salah",
    patientSex: "F",
    kind: "repos",
    date: "2025-03-05",
    startDate: "2025-03-05",
    endDate: "2025-03-05",
    days: 1,
    reason: null,
    createdAt: "2025-03-05 10:00:00",
    ...overrides,
  };
}

const DETAIL: PatientDetail = {
  patient: PATIENT,
  prescriptions: [prescription(2, { diagnosis: "Angine", status: "final" }), prescription(1)],
  certificates: [
    certificate(3, { endDate: "2025-03-07", days: 3 }),
    certificate(2),
    certificate(1, { kind: "presence" }),
  ],
};

const historyRows = (card: string) =>
  [...document.querySelectorAll(`${card} .history-row`)].map((r) => r as HTMLElement);

describe("PatientDetailPage", () => {
  it("should show the error view with the host's message for a deleted patient", async () => {
    installBridge({
      get_patient: () => {
        throw "Patient introuvable.";
      },
    });
    const app = renderWithApp(<PatientDetailPage id={7} />);
    expect(screen.getByText("Chargement de la fiche patient…")).toBeTruthy();
    await settle();
    expect(document.querySelector(".alert-danger")?.textContent).toBe("Fiche patient indisponiblePatient introuvable.");
    fireEvent.click(screen.getByRole("button", { name: "Retour aux patients" }));
    expect(app.ctx.navigate).toHaveBeenCalledWith({ page: "patients" });
  });

  it("should show the header, the information with its missing marks, the allergies and the histories", async () => {
    installBridge({ get_patient: () => DETAIL });
    renderWithApp(<PatientDetailPage id={7} />);
    await settle();
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Amel Ben Salah");
    expect(document.querySelector(".patient-hero")?.className).toBe("patient-hero patient-hero-alert");
    expect([...document.querySelectorAll(".patient-badges .badge")].map((b) => [b.className, b.textContent])).toEqual([
      ["badge badge-neutral", "Femme"],
      ["badge badge-neutral", "Âge non renseigné"],
      ["badge badge-info", "CNAM"],
      ["badge badge-accent", "2 ordonnances"],
      ["badge badge-warning", "3 certificats"],
    ]);
    expect(document.querySelector(".alert-warning")?.textContent).toBe("Allergies et contre-indicationsPénicilline");
    expect(document.querySelector(".allergy-reminder")?.textContent).toBe("Vérifiez les allergies avant chaque prescription.");
    expect([...document.querySelectorAll(".info-list > div")].map((e) => e.textContent)).toEqual([
      " Fiche cliniqueNon renseignée",
      " NaissanceNon renseignée",
      " Téléphone+216 20 111 222",
      " E-mailNon renseigné",
      " AdresseNon renseignée",
      " AssuranceCNAM",
    ]);
    expect(document.querySelector(".patient-notes p")?.textContent).toBe("Diabète type 2\nHypertension");
    expect(historyRows(".history-card:not(.certificate-history-card)").map((r) => r.querySelector(".history-meta")?.textContent)).toEqual([
      "Angine",
      "1 médicament(s)",
    ]);
    expect(historyRows(".certificate-history-card").map((r) => [r.querySelector(".badge")?.textContent, r.querySelector(".history-meta")?.textContent])).toEqual([
      ["Repos", "05 mars 2025 → 07 mars 2025 · 3 jours"],
      ["Repos", "05 mars 2025 → 05 mars 2025 · 1 jour"],
      ["Présence", "Consultation du jour"],
    ]);
  });

  it("should show a plain header and the empty histories for a patient without documents or allergies", async () => {
    installBridge({
      get_patient: () => ({ patient: { ...PATIENT, allergies: null, insurance: null, notes: null }, prescriptions: [], certificates: [] }),
    });
    const app = renderWithApp(<PatientDetailPage id={7} />);
    await settle();
    expect(document.querySelector(".patient-hero")?.className).toBe("patient-hero");
    expect(document.querySelectorAll(".patient-badges .badge")).toHaveLength(2);
    expect(document.querySelector(".allergy-reminder")).toBeNull();
    expect(document.querySelector(".patient-notes")).toBeNull();
    expect(screen.getByText("Aucune ordonnance")).toBeTruthy();
    expect(screen.getByText("Aucun certificat")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Créer une ordonnance" }));
    fireEvent.click(screen.getByRole("button", { name: "Créer un certificat" }));
    expect(vi.mocked(app.ctx.navigate).mock.calls).toEqual([
      [{ page: "editor", patientId: 7 }],
      [{ page: "certificate", patientId: 7 }],
    ]);
  });

  it("should draw the newest 20 rows of each history and the older ones 20 at a time, in the host's order", async () => {
    // Newest first, as the host sends them: ids 45 down to 1, and 21 down to 1.
    const prescriptions = Array.from({ length: 45 }, (_, i) => prescription(45 - i, { number: `ORD-2025-${String(45 - i).padStart(4, "0")}` }));
    const certificates = Array.from({ length: 21 }, (_, i) => certificate(21 - i, { number: `CERT-2025-${String(21 - i).padStart(4, "0")}` }));
    const bridge = installBridge({ get_patient: () => ({ patient: PATIENT, prescriptions, certificates }), delete_prescription: () => null });
    const app = renderWithApp(<PatientDetailPage id={7} />);
    await settle();
    const numbers = (card: string) => historyRows(card).map((r) => r.querySelector(".history-date small")?.textContent);
    const PRESCRIPTIONS = ".history-card:not(.certificate-history-card)";
    const CERTIFICATES = ".certificate-history-card";
    const more = (card: string) => document.querySelector(`${card} .history-more button`)?.textContent ?? null;
    const clickMore = (card: string) => fireEvent.click(document.querySelector(`${card} .history-more button`)!);

    // The header still counts every document.
    expect(screen.getByText("45 ordonnances")).toBeTruthy();
    expect(screen.getByText("21 certificats")).toBeTruthy();
    expect(numbers(PRESCRIPTIONS)).toEqual(prescriptions.slice(0, 20).map((p) => p.number));
    expect(numbers(CERTIFICATES)).toEqual(certificates.slice(0, 20).map((c) => c.number));
    expect(more(PRESCRIPTIONS)).toBe("Afficher les 20 suivantes");
    expect(more(CERTIFICATES)).toBe("Afficher le suivant");

    clickMore(PRESCRIPTIONS);
    expect(numbers(PRESCRIPTIONS)).toEqual(prescriptions.slice(0, 40).map((p) => p.number));
    expect(more(PRESCRIPTIONS)).toBe("Afficher les 5 suivantes");
    expect(numbers(CERTIFICATES)).toHaveLength(20);

    // A reload of the same record (here after a delete) keeps what was drawn.
    fireEvent.click(historyRows(PRESCRIPTIONS)[39].querySelector('[aria-label="Supprimer"]')!);
    await settle();
    expect(bridge.callsOf("delete_prescription")).toEqual([{ id: 6 }]);
    expect(bridge.callsOf("get_patient")).toHaveLength(2);
    expect(numbers(PRESCRIPTIONS)).toHaveLength(40);

    clickMore(PRESCRIPTIONS);
    clickMore(CERTIFICATES);
    expect(numbers(PRESCRIPTIONS)).toEqual(prescriptions.map((p) => p.number));
    expect(numbers(CERTIFICATES)).toEqual(certificates.map((c) => c.number));
    expect(more(PRESCRIPTIONS)).toBeNull();
    expect(more(CERTIFICATES)).toBeNull();
    expect(app.ctx.navigate).not.toHaveBeenCalled();
  });

  it("should draw a history's first five rows at once and each later group once it comes near the view", async () => {
    // The web view's observer, answering only when the test says a group came near.
    const observed = new Set<Element>();
    let report: (targets: Element[]) => void = () => {};
    class NearView {
      constructor(callback: (entries: Array<{ target: Element; isIntersecting: boolean }>) => void) {
        report = (targets) => act(() => callback(targets.map((target) => ({ target, isIntersecting: true }))));
      }
      observe(target: Element) {
        observed.add(target);
      }
      disconnect() {
        observed.clear();
      }
    }
    vi.stubGlobal("IntersectionObserver", NearView);
    try {
      const prescriptions = Array.from({ length: 45 }, (_, i) => prescription(45 - i, { number: `ORD-2025-${String(45 - i).padStart(4, "0")}` }));
      installBridge({ get_patient: () => ({ patient: PATIENT, prescriptions, certificates: [certificate(1)] }) });
      renderWithApp(<PatientDetailPage id={7} />);
      await settle();
      const PRESCRIPTIONS = ".history-card:not(.certificate-history-card)";
      const numbers = () => historyRows(PRESCRIPTIONS).map((r) => r.querySelector(".history-date small")?.textContent);
      const pending = () => [...document.querySelectorAll<HTMLElement>(`${PRESCRIPTIONS} .history-group-pending`)];

      expect(numbers()).toEqual(prescriptions.slice(0, 5).map((p) => p.number));
      expect(pending().map((p) => p.style.height)).toEqual(Array(3).fill("calc(5 * var(--history-row-height))"));
      expect(historyRows(".certificate-history-card")).toHaveLength(1);

      // The third group came near: the second is drawn with it, the fourth waits.
      report([pending()[1]]);
      expect(numbers()).toEqual(prescriptions.slice(0, 15).map((p) => p.number));
      expect(pending()).toHaveLength(1);
      expect([...observed]).toEqual(pending());

      // The next batch waits below the last group, its own groups in turn.
      fireEvent.click(document.querySelector(`${PRESCRIPTIONS} .history-more button`)!);
      expect(pending()).toHaveLength(5);
      report([pending()[4]]);
      expect(numbers()).toEqual(prescriptions.slice(0, 40).map((p) => p.number));
      expect(pending()).toHaveLength(0);
    } finally {
      vi.unstubAllGlobals();
    }
  });

  it("should show no button under a history of 20 rows or fewer", async () => {
    const prescriptions = Array.from({ length: 20 }, (_, i) => prescription(20 - i));
    installBridge({ get_patient: () => ({ patient: PATIENT, prescriptions, certificates: [certificate(1)] }) });
    renderWithApp(<PatientDetailPage id={7} />);
    await settle();
    expect(historyRows(".history-card:not(.certificate-history-card)")).toHaveLength(20);
    expect(document.querySelector(".history-more")).toBeNull();
  });

  it("should print a prescription with the current profile", async () => {
    const detail = prescriptionDetail(null);
    const bridge = installBridge({ get_patient: () => DETAIL, get_prescription: () => detail });
    const app = renderWithApp(<PatientDetailPage id={7} />);
    await settle();
    fireEvent.click(within(historyRows(".history-card")[1]).getByRole("button", { name: "Imprimer" }));
    await settle();
    expect(bridge.callsOf("get_prescription")).toEqual([{ id: 1 }]);
    expect(app.ctx.print).toHaveBeenCalledWith({ type: "prescription", detail, profile: app.ctx.profile });
  });

  it("should open a rest certificate without a period instead of printing it", async () => {
    const stored = { certificate: { ...certificate(3), startDate: null, endDate: null, days: 0, notes: null }, patient: PATIENT };
    installBridge({ get_patient: () => DETAIL, get_certificate: () => stored });
    const app = renderWithApp(<PatientDetailPage id={7} />);
    await settle();
    fireEvent.click(within(historyRows(".certificate-history-card")[0]).getByRole("button", { name: "Imprimer" }));
    await settle();
    expect(app.ctx.print).not.toHaveBeenCalled();
    expect(app.toasts).toEqual([["error", "Renseignez la période de repos."]]);
    expect(app.ctx.navigate).toHaveBeenCalledWith({ page: "certificate", id: 3 });
  });

  it("should duplicate a certificate, reload, refresh and open the copy", async () => {
    const bridge = installBridge({
      get_patient: () => DETAIL,
      duplicate_certificate: () => ({ certificate: { id: 9, number: "CERT-2025-0009" }, patient: PATIENT }),
    });
    const app = renderWithApp(<PatientDetailPage id={7} />);
    await settle();
    fireEvent.click(within(historyRows(".certificate-history-card")[0]).getByRole("button", { name: "Dupliquer" }));
    await settle();
    expect(bridge.callsOf("duplicate_certificate")).toEqual([{ id: 3 }]);
    expect(app.toasts).toEqual([["success", "Certificat dupliqué : CERT-2025-0009"]]);
    expect(bridge.callsOf("get_patient")).toHaveLength(2);
    expect(app.ctx.refresh).toHaveBeenCalledTimes(1);
    expect(app.ctx.navigate).toHaveBeenCalledWith({ page: "certificate", id: 9 });
  });

  it("should ask before deleting a prescription and reload after it", async () => {
    const bridge = installBridge({ get_patient: () => DETAIL, delete_prescription: () => null });
    const app = renderWithApp(<PatientDetailPage id={7} />);
    await settle();
    fireEvent.click(within(historyRows(".history-card")[0]).getByRole("button", { name: "Supprimer" }));
    await settle();
    expect(app.ctx.confirm).toHaveBeenCalledWith({
      title: "Supprimer l'ordonnance ORD-2025-0002 ?",
      description: "L'ordonnance du 05 mars 2025 sera définitivement supprimée.",
      confirmLabel: "Supprimer",
      danger: true,
    });
    expect(bridge.callsOf("delete_prescription")).toEqual([{ id: 2 }]);
    expect(app.toasts).toEqual([["success", "Ordonnance supprimée."]]);
    expect(bridge.callsOf("get_patient")).toHaveLength(2);
    expect(app.ctx.refresh).toHaveBeenCalledTimes(1);
  });

  it("should do nothing when a certificate deletion is cancelled", async () => {
    const bridge = installBridge({ get_patient: () => DETAIL });
    const app = renderWithApp(<PatientDetailPage id={7} />, { confirmAnswer: false });
    await settle();
    fireEvent.click(within(historyRows(".certificate-history-card")[1]).getByRole("button", { name: "Supprimer" }));
    await settle();
    expect(vi.mocked(app.ctx.confirm).mock.calls[0][0].title).toBe("Supprimer le certificat CERT-2025-0002 ?");
    expect(bridge.calls.map((c) => c.command)).toEqual(["get_patient"]);
    expect(app.toasts).toEqual([]);
  });

  it("should mark only the busy row of each history, and show a failure as an error toast", async () => {
    const printAnswer = deferred<unknown>();
    installBridge({
      get_patient: () => DETAIL,
      get_prescription: () => printAnswer.promise,
      duplicate_certificate: () => {
        throw "database is locked";
      },
    });
    const app = renderWithApp(<PatientDetailPage id={7} />);
    await settle();
    const disabled = (row: HTMLElement) =>
      within(row)
        .getAllByRole("button")
        .map((b) => (b as HTMLButtonElement).disabled);
    const [first, second] = historyRows(".history-card:not(.certificate-history-card)");
    fireEvent.click(within(first).getByRole("button", { name: "Imprimer" }));
    expect(disabled(first)).toEqual([false, true, true, true]);
    expect(disabled(second)).toEqual([false, false, false, false]);
    const certificateRow = historyRows(".certificate-history-card")[0];
    fireEvent.click(within(certificateRow).getByRole("button", { name: "Dupliquer" }));
    await settle();
    expect(app.toasts).toEqual([["error", "database is locked"]]);
    expect(disabled(certificateRow)).toEqual([false, false, false, false]);
    expect(disabled(first)).toEqual([false, true, true, true]);
    await act(async () => printAnswer.reject("Ordonnance introuvable."));
    expect(app.toasts[1]).toEqual(["error", "Ordonnance introuvable."]);
    expect(disabled(first)).toEqual([false, false, false, false]);
    expect(app.ctx.print).not.toHaveBeenCalled();
  });

  it("should reload when refreshKey changes and after an edit of the record", async () => {
    const bridge = installBridge({ get_patient: () => DETAIL, update_patient: () => PATIENT });
    const app = renderWithApp(<PatientDetailPage id={7} />);
    await settle();
    app.bumpRefresh();
    await settle();
    expect(bridge.callsOf("get_patient")).toHaveLength(2);
    fireEvent.click(screen.getByRole("button", { name: "Modifier la fiche" }));
    fireEvent.click(within(screen.getByRole("dialog")).getByRole("button", { name: "Enregistrer les modifications" }));
    await settle();
    expect(bridge.callsOf("update_patient").map((a) => a.id)).toEqual([7]);
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(bridge.callsOf("get_patient")).toHaveLength(3);
    expect(app.ctx.refresh).toHaveBeenCalledTimes(1);
  });
});
