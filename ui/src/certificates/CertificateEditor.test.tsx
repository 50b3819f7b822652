import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, fireEvent, screen } from "@testing-library/react";
import { deferred, installBridge, removeBridge, type Handler } from "../../test/fakeBridge";
import { DEFAULT_PROFILE } from "../api/profile";
import type { CertificateDetail, CertificateInput, Patient, PatientDetail, Profile } from "../api/types";
import { renderWithApp, settle } from "../../test/renderWithApp";
import { CertificateEditor } from "./CertificateEditor";
import { EMPTY_PATIENT } from "../documents/documentDraft";
import { halfTypeDate } from "../../test/halfTypedDate";

const PATIENT: Patient = { ...EMPTY_PATIENT, id: 5, firstName: "Amel", lastName: "Ben Salah", sex: "F" };
const PROFILE: Profile = { ...DEFAULT_PROFILE, doctorName: "Dr Karim Haddad", logo: "data:image/png;base64,AA" };

// The host's answer to a save: the input read back and numbered, with the days worked out.
function savedDetail(input: CertificateInput, id = 12, number = "CERT-2025-0012"): CertificateDetail {
  const rest = input.kind === "repos";
  const days = rest
    ? Math.round((Date.parse(input.endDate!) - Date.parse(input.startDate!)) / 86_400_000) + 1
    : 0;
  return {
    certificate: {
      id: input.id ?? id,
      number,
      patientId: input.patientId,
      kind: input.kind,
      date: input.date,
      startDate: rest ? input.startDate! : null,
      endDate: rest ? input.endDate! : null,
      days,
      reason: input.reason ?? null,
      notes: input.notes ?? null,
      doctorSnapshot: input.doctorSnapshot ?? null,
      createdAt: "2025-03-10 09:00:00",
      updatedAt: "2025-03-10 09:00:00",
    },
    patient: PATIENT,
  };
}

function stored(overrides: Partial<CertificateDetail["certificate"]> = {}): CertificateDetail {
  return {
    certificate: {
      id: 40,
      number: "CERT-2025-0040",
      patientId: 5,
      kind: "repos",
      date: "2025-03-01",
      startDate: "2025-03-01",
      endDate: "2025-03-05",
      days: 5,
      reason: "Lombalgie",
      notes: null,
      doctorSnapshot: null,
      createdAt: "",
      updatedAt: "",
      ...overrides,
    },
    patient: PATIENT,
  };
}

function bridge(extra: Record<string, Handler> = {}) {
  return installBridge({
    list_patients: () => ({ items: [{ ...PATIENT, prescriptionCount: 0, lastVisit: null }], total: 1 }),
    get_patient: (): PatientDetail => ({ patient: PATIENT, prescriptions: [], certificates: [] }),
    save_certificate: (args) => savedDetail(args.input as CertificateInput),
    ...extra,
  });
}

async function openWith(props: { id?: number; initialPatientId?: number } = {}, profile = PROFILE) {
  const app = renderWithApp(<CertificateEditor {...props} />, { overrides: { profile } });
  await settle();
  return app;
}

const button = (name: string | RegExp) => screen.getByRole("button", { name }) as HTMLButtonElement;
const dateInput = (label: RegExp) => screen.getByLabelText(label) as HTMLInputElement;
const readout = () => document.querySelector(".cert-duration-readout") as HTMLElement;
const activeChip = () => document.querySelector(".cert-duration-active")?.textContent ?? null;
const headerTitle = () => document.querySelector(".page-header h1")?.textContent;
const setDate = (label: RegExp, value: string) => fireEvent.change(dateInput(label), { target: { value } });
const choosePatient = () => fireEvent.click(screen.getByText("Amel Ben Salah"));

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date(2025, 2, 10, 9, 0, 0));
});

afterEach(() => {
  removeBridge();
  vi.useRealTimers();
});

describe("CertificateEditor, new", () => {
  it("should open as a three-day rest from today, with no patient and printing disabled", async () => {
    bridge();
    const app = await openWith({}, DEFAULT_PROFILE);
    expect(headerTitle()).toBe("Rédiger le certificat");
    expect(document.querySelector(".eyebrow")?.textContent).toBe("Nouveau certificat");
    expect(document.querySelector(".editor-subtitle")?.textContent).toBe("Certificat de reposAucun patient sélectionné");
    expect(dateInput(/^Date d'établissement/).value).toBe("10/03/2025");
    expect(dateInput(/^Début du repos/).value).toBe("10/03/2025");
    expect(dateInput(/^Fin du repos/).value).toBe("12/03/2025");
    expect(readout().textContent).toBe("3 jours");
    expect(activeChip()).toBe("3 j");
    expect(button("Imprimer").disabled).toBe(true);
    expect(document.querySelector(".sheet-number")?.textContent).toBe("À attribuer");
    expect(document.querySelector(".preview-note")?.textContent).toBe(
      "L'aperçu se met à jour en direct. Le document est imprimé au format A4 défini dans les paramètres.",
    );
    fireEvent.click(button("Paramètres"));
    expect(app.ctx.navigate).toHaveBeenCalledWith({ page: "settings" });
  });

  it("should keep the rest's length when the start moves, and set the end from a quick duration", async () => {
    bridge();
    await openWith();
    fireEvent.click(button("5 j"));
    expect(dateInput(/^Fin du repos/).value).toBe("14/03/2025");
    setDate(/^Début du repos/, "20/03/2025");
    expect(dateInput(/^Fin du repos/).value).toBe("24/03/2025");
    expect(readout().textContent).toBe("5 jours");

    setDate(/^Fin du repos/, "19/03/2025");
    expect(readout().textContent).toBe("Dates invalides");
    expect(readout().classList.contains("is-invalid")).toBe(true);
    expect(activeChip()).toBeNull();
    setDate(/^Début du repos/, "01/04/2025");
    expect(dateInput(/^Fin du repos/).value).toBe("03/04/2025");

    fireEvent.click(button("7 j"));
    expect(dateInput(/^Fin du repos/).value).toBe("07/04/2025");
    expect(activeChip()).toBe("7 j");

    setDate(/^Début du repos/, "");
    fireEvent.click(button("7 j"));
    expect(dateInput(/^Fin du repos/).value).toBe("16/03/2025");
    expect(readout().textContent).toBe("Dates invalides");
  });

  it("should refuse an end before the start but accept the same day", async () => {
    const fake = bridge();
    const app = await openWith();
    choosePatient();
    setDate(/^Fin du repos/, "09/03/2025");
    expect(readout().textContent).toBe("Dates invalides");
    expect(button("Imprimer").disabled).toBe(true);
    fireEvent.click(button("Enregistrer"));
    await settle();
    expect(app.toasts).toEqual([["error", "La date de fin doit être postérieure à la date de début."]]);
    expect(fake.callsOf("save_certificate")).toEqual([]);
    setDate(/^Fin du repos/, "10/03/2025");
    expect(readout().textContent).toBe("1 jour");
    expect(button("Imprimer").disabled).toBe(false);
  });

  it.each([
    ["no patient", [], "Sélectionnez un patient avant d'enregistrer le certificat."],
    ["no date", [/^Date d'établissement/], "Renseignez la date du certificat."],
    ["no start", [/^Début du repos/], "Renseignez la période de repos."],
    ["no end", [/^Fin du repos/], "Renseignez la période de repos."],
  ])("should refuse a save with %s and send nothing", async (name, emptied, message) => {
    const fake = bridge();
    const app = await openWith();
    if (name !== "no patient") choosePatient();
    for (const label of emptied) setDate(label, "");
    fireEvent.click(button("Enregistrer"));
    await settle();
    expect(app.toasts).toEqual([["error", message]]);
    expect(fake.callsOf("save_certificate")).toEqual([]);
  });

  it.each([
    ["Date d'établissement", "repos"],
    ["Début du repos", "repos"],
    ["Fin du repos", "repos"],
    ["Date de la consultation", "presence"],
  ])("should refuse a half-typed %s by its name and send nothing", async (label, kind) => {
    const fake = bridge();
    const app = await openWith();
    choosePatient();
    if (kind === "presence") fireEvent.click(screen.getByRole("radio", { name: /Présence/ }));
    halfTypeDate(dateInput(new RegExp(`^${label}`)));
    fireEvent.click(button("Enregistrer"));
    await settle();
    expect(app.toasts).toEqual([["error", `La date « ${label} » est incomplète : saisissez le jour, le mois et l'année.`]]);
    expect(fake.callsOf("save_certificate")).toEqual([]);
  });

  it("should create the certificate once and update it at the next save, staying on the page", async () => {
    const fake = bridge();
    const app = await openWith();
    choosePatient();
    fireEvent.change(screen.getByLabelText("Motif / constatations"), { target: { value: "  Syndrome grippal  " } });
    fireEvent.click(button("Enregistrer"));
    await settle();
    const [first] = fake.callsOf("save_certificate").map((a) => a.input);
    expect(first).toEqual({
      id: null,
      patientId: 5,
      kind: "repos",
      date: "2025-03-10",
      startDate: "2025-03-10",
      endDate: "2025-03-12",
      reason: "Syndrome grippal",
      notes: null,
      doctorSnapshot: JSON.stringify({ ...PROFILE, logo: null }),
    });
    expect(app.toasts).toEqual([["success", "Certificat CERT-2025-0012 enregistré."]]);
    expect(app.ctx.refresh).toHaveBeenCalledTimes(1);
    expect(headerTitle()).toBe("CERT-2025-0012");
    expect(document.querySelector(".eyebrow")?.textContent).toBe("Modifier un certificat");
    expect((screen.getByLabelText("Motif / constatations") as HTMLTextAreaElement).value).toBe("Syndrome grippal");
    expect(document.querySelector(".selected-patient strong")?.textContent).toBe("Amel Ben Salah");

    fireEvent.click(screen.getByRole("radio", { name: /Présence/ }));
    fireEvent.click(button("Enregistrer"));
    await settle();
    const second = fake.callsOf("save_certificate")[1].input;
    expect(second).toMatchObject({ id: 12, kind: "presence", startDate: null, endDate: null });
    expect(app.ctx.navigate).not.toHaveBeenCalled();
  });

  it("should keep what was typed while the save ran, with the stored number", async () => {
    const held = deferred<CertificateDetail>();
    const fake = bridge({ save_certificate: () => held.promise });
    await openWith();
    choosePatient();
    fireEvent.change(screen.getByLabelText("Motif / constatations"), { target: { value: "Grippe" } });
    fireEvent.click(button("Enregistrer"));
    await settle();
    const sent = fake.callsOf("save_certificate")[0].input as CertificateInput;
    fireEvent.change(screen.getByLabelText("Motif / constatations"), { target: { value: "Grippe saisonnière" } });
    await act(async () => held.resolve(savedDetail(sent)));
    await settle();
    expect(headerTitle()).toBe("CERT-2025-0012");
    expect((screen.getByLabelText("Motif / constatations") as HTMLTextAreaElement).value).toBe("Grippe saisonnière");
    fireEvent.click(button("Enregistrer"));
    await settle();
    expect(fake.callsOf("save_certificate")[1].input).toMatchObject({ id: 12, reason: "Grippe saisonnière" });
  });

  it("should save before printing and print the stored answer", async () => {
    const answer = deferred<CertificateDetail>();
    const fake = bridge({ save_certificate: () => answer.promise });
    const app = await openWith();
    choosePatient();
    fireEvent.click(button("Imprimer"));
    await settle();
    expect(button("Enregistrer").disabled).toBe(true);
    expect(button("Imprimer").disabled).toBe(true);
    expect(app.ctx.print).not.toHaveBeenCalled();
    const detail = savedDetail(fake.callsOf("save_certificate")[0].input as CertificateInput);
    answer.resolve(detail);
    await settle();
    expect(app.ctx.print).toHaveBeenCalledWith({ type: "certificate", detail, profile: PROFILE });
    expect(button("Enregistrer").disabled).toBe(false);
  });

  it("should pass a rest longer than ten years to the host and show its refusal, keeping the form", async () => {
    const fake = bridge({
      save_certificate: () => {
        throw "La durée du repos ne peut pas dépasser 10 ans.";
      },
    });
    const app = await openWith();
    choosePatient();
    setDate(/^Fin du repos/, "10/03/2036");
    fireEvent.click(button("Enregistrer"));
    await settle();
    expect(fake.callsOf("save_certificate")).toHaveLength(1);
    expect(app.toasts).toEqual([["error", "La durée du repos ne peut pas dépasser 10 ans."]]);
    expect(dateInput(/^Fin du repos/).value).toBe("10/03/2036");
    expect(headerTitle()).toBe("Rédiger le certificat");
    expect(button("Enregistrer").disabled).toBe(false);
  });

  it("should switch labels with the kind and keep the hidden rest dates", async () => {
    bridge();
    await openWith();
    fireEvent.click(button("10 j"));
    fireEvent.click(screen.getByRole("radio", { name: /Présence/ }));
    expect(screen.getByRole("radio", { name: /Présence/ }).getAttribute("aria-checked")).toBe("true");
    expect(screen.queryByLabelText(/^Début du repos/)).toBeNull();
    expect(dateInput(/^Date de la consultation/).value).toBe("10/03/2025");
    expect(screen.getByText("Date de la consultation, motif et observations.")).toBeTruthy();
    expect(document.querySelector(".editor-subtitle .badge")?.textContent).toBe("Certificat de présence");
    expect(document.querySelector(".sheet-title")?.textContent).toBe("CERTIFICAT MÉDICAL DE PRÉSENCE");
    fireEvent.click(screen.getByRole("radio", { name: /Repos/ }));
    expect(dateInput(/^Fin du repos/).value).toBe("19/03/2025");
    expect(readout().textContent).toBe("10 jours");
  });

  it("should preselect the route's patient, and report a patient that cannot be read", async () => {
    const fake = bridge();
    await openWith({ initialPatientId: 5 });
    expect(fake.callsOf("get_patient")).toEqual([{ id: 5 }]);
    expect(document.querySelector(".editor-subtitle")?.textContent).toBe("Certificat de reposAmel Ben Salah");

    removeBridge();
    bridge({
      get_patient: () => {
        throw "Patient introuvable.";
      },
    });
    const app = await openWith({ initialPatientId: 9 });
    expect(app.toasts).toEqual([["error", "Patient introuvable."]]);
  });

  it("should ignore a preselected patient's answer that arrives after the editor was left", async () => {
    const answer = deferred<PatientDetail>();
    bridge({ get_patient: () => answer.promise });
    const app = await openWith({ initialPatientId: 5 });
    app.unmount();
    answer.reject("Patient introuvable.");
    await settle();
    expect(app.toasts).toEqual([]);
  });

  it("should select a patient created in the dialog", async () => {
    const created: Patient = { ...PATIENT, id: 77, firstName: "Sami", lastName: "Trabelsi" };
    bridge({ create_patient: () => created });
    const app = await openWith();
    fireEvent.click(button("Nouveau patient"));
    fireEvent.change(screen.getByLabelText(/^Prénom/), { target: { value: "Sami" } });
    fireEvent.change(screen.getByLabelText(/^Nom/), { target: { value: "Trabelsi" } });
    fireEvent.click(button("Créer le patient"));
    await settle();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(document.querySelector(".selected-patient strong")?.textContent).toBe("Sami Trabelsi");
    expect(app.toasts.at(-1)).toEqual(["success", "Sami Trabelsi sélectionné pour le certificat."]);
  });
});

describe("CertificateEditor, stored", () => {
  it("should show a spinner, then fill the form once from the stored certificate", async () => {
    const answer = deferred<CertificateDetail>();
    const fake = bridge({ get_certificate: () => answer.promise });
    await openWith({ id: 40 });
    expect(screen.getByText("Chargement du certificat…")).toBeTruthy();
    expect(fake.callsOf("list_patients")).toEqual([]);
    await act(async () => answer.resolve(stored()));
    await settle();
    expect(fake.callsOf("get_certificate")).toEqual([{ id: 40 }]);
    expect(headerTitle()).toBe("CERT-2025-0040");
    expect(document.querySelector(".eyebrow")?.textContent).toBe("Modifier un certificat");
    expect(dateInput(/^Début du repos/).value).toBe("01/03/2025");
    expect(readout().textContent).toBe("5 jours");
    expect((screen.getByLabelText("Motif / constatations") as HTMLTextAreaElement).value).toBe("Lombalgie");
    expect(fake.callsOf("get_patient")).toEqual([]);

    fireEvent.click(button("Enregistrer"));
    await settle();
    expect(fake.callsOf("save_certificate")[0].input).toMatchObject({ id: 40, patientId: 5, startDate: "2025-03-01", endDate: "2025-03-05" });
    expect(headerTitle()).toBe("CERT-2025-0012");
  });

  it.each([
    ["presence", stored({ kind: "presence", date: "2025-02-20", startDate: null, endDate: null, days: 0 })],
    ["duplicated rest", stored({ date: "2025-02-20", startDate: null, endDate: null, days: 0 })],
  ])("should propose three days from the date of a stored %s", async (_name, detail) => {
    bridge({ get_certificate: () => detail });
    await openWith({ id: 40 });
    fireEvent.click(screen.getByRole("radio", { name: /Repos/ }));
    expect(dateInput(/^Début du repos/).value).toBe("20/02/2025");
    expect(dateInput(/^Fin du repos/).value).toBe("22/02/2025");
    expect(readout().textContent).toBe("3 jours");
  });

  it.each([
    ["a failure", () => Promise.reject("Certificat introuvable."), "Certificat introuvable."],
    ["nothing", () => null, "Ce certificat est introuvable."],
  ])("should show only the way back when loading gives %s", async (_name, handler, message) => {
    bridge({ get_certificate: handler });
    const app = await openWith({ id: 40 });
    const alert = document.querySelector(".alert-danger") as HTMLElement;
    expect(alert.textContent).toBe(`Certificat indisponible${message}`);
    expect(document.querySelector(".editor-grid")).toBeNull();
    fireEvent.click(button(/Retour aux certificats/));
    expect(app.ctx.navigate).toHaveBeenCalledWith({ page: "certificates" });
  });
});
