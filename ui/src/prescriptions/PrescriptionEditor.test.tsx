import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, fireEvent, screen } from "@testing-library/react";
import { deferred, installBridge, removeBridge, type Handler } from "../../test/fakeBridge";
import { DEFAULT_PROFILE } from "../api/profile";
import type { Medication, Patient, PrescriptionDetail, PrescriptionInput, Profile } from "../api/types";
import { EMPTY_PATIENT } from "../documents/documentDraft";
import { halfTypeDate } from "../../test/halfTypedDate";
import { UnsavedChangesContext } from "../app/leaveGuard";
import { PrescriptionEditor } from "./PrescriptionEditor";
import { renderWithApp, settle } from "../../test/renderWithApp";

const PATIENT: Patient = { ...EMPTY_PATIENT, id: 5, firstName: "Amel", lastName: "Ben Salah", allergies: "Pénicilline" };
const PROFILE: Profile = { ...DEFAULT_PROFILE, doctorName: "Dr Karim Haddad", logo: "data:image/png;base64,AA" };

const AMOXIL: Medication = { id: 31, code: "A1", name: "Amoxil 500mg gélules", dci: "Amoxicilline", category: "", price: 4.2, refPrice: 0, ap: "", isCustom: false };

// The host's answer to a save: the input read back, numbered, with trimmed line names.
function savedDetail(input: PrescriptionInput, number = "ORD-2025-0012"): PrescriptionDetail {
  return {
    prescription: {
      id: input.id ?? 12,
      number,
      patientId: input.patientId,
      date: input.date,
      diagnosis: input.diagnosis ?? null,
      notes: input.notes ?? null,
      status: input.status === "draft" ? "draft" : "final",
      doctorSnapshot: input.doctorSnapshot ?? null,
      createdAt: "",
      updatedAt: "",
    },
    patient: PATIENT,
    items: input.items.map((item, index) => ({
      id: 100 + index,
      medicationId: item.medicationId ?? null,
      medicationName: item.medicationName.trim(),
      dci: item.dci ?? null,
      dosage: item.dosage ?? null,
      posology: item.posology ?? null,
      duration: item.duration ?? null,
      quantity: item.quantity ?? null,
      instructions: item.instructions ?? null,
      sortOrder: index,
    })),
  };
}

function bridge(extra: Record<string, Handler> = {}) {
  return installBridge({
    list_patients: () => ({ items: [{ ...PATIENT, prescriptionCount: 0, lastVisit: null }], total: 1 }),
    list_medications: (args) => (args.query === "amox" ? { items: [AMOXIL], total: 1 } : { items: [], total: 0 }),
    get_patient: () => ({ patient: PATIENT, prescriptions: [], certificates: [] }),
    save_prescription: (args) => savedDetail(args.input as PrescriptionInput),
    ...extra,
  });
}

async function advance(ms: number) {
  await act(async () => {
    vi.advanceTimersByTime(ms);
  });
  await settle();
}

const button = (name: string | RegExp) => screen.getByRole("button", { name }) as HTMLButtonElement;
const medInput = () => screen.getByPlaceholderText("Rechercher un médicament par nom, DCI ou code…") as HTMLInputElement;

async function addFreeLine(text: string) {
  fireEvent.focus(medInput());
  fireEvent.change(medInput(), { target: { value: text } });
  fireEvent.click(screen.getByText(`Ajouter « ${text.trim()} » comme médicament libre`));
}

async function choosePatient() {
  fireEvent.click(screen.getByText("Amel Ben Salah"));
}

async function openWith(props: { id?: number; initialPatientId?: number } = {}, profile = PROFILE) {
  const harness = renderWithApp(<PrescriptionEditor {...props} />, { profile });
  await settle();
  return harness;
}

const headerTitle = () => document.querySelector(".page-header h1")?.textContent;
const lineNames = () => [...document.querySelectorAll(".editor-item-title strong")].map((s) => s.textContent);

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  removeBridge();
  vi.useRealTimers();
});

describe("PrescriptionEditor, new", () => {
  it("should start final with Brouillon offered, focus the patient search, list patients and keep Imprimer disabled", async () => {
    const fake = bridge();
    await openWith();
    expect(document.querySelector(".editor-subtitle")?.textContent).toBe("FinaliséeAucun patient sélectionné");
    expect(headerTitle()).toBe("Composer l'ordonnance");
    expect(document.activeElement).toBe(screen.getByPlaceholderText("Rechercher un patient par nom ou téléphone…"));
    expect(fake.callsOf("list_patients")).toEqual([{ query: "", limit: 8, offset: 0 }]);
    expect(button("Brouillon")).toBeTruthy();
    expect(button("Imprimer").disabled).toBe(true);
    expect(screen.getByText("Aucun médicament pour le moment")).toBeTruthy();
  });

  it.each([
    ["no patient", false, [], "Sélectionnez un patient avant d'enregistrer l'ordonnance."],
    ["no date", true, [], "Renseignez la date de l'ordonnance."],
    ["no line", true, ["line"], "Ajoutez au moins un médicament à l'ordonnance."],
  ])("should refuse a save with %s and send nothing", async (_name, withPatient, flags, message) => {
    const fake = bridge();
    const harness = await openWith();
    if (withPatient) await choosePatient();
    if (!flags.length) fireEvent.change(screen.getByLabelText(/Date de l'ordonnance/), { target: { value: "" } });
    fireEvent.click(button("Enregistrer"));
    await settle();
    expect(harness.toasts).toEqual([["error", message]]);
    expect(fake.callsOf("save_prescription")).toEqual([]);
  });

  it("should refuse a half-typed date by its name rather than as a missing one", async () => {
    const fake = bridge();
    const harness = await openWith();
    await choosePatient();
    halfTypeDate(screen.getByLabelText(/Date de l'ordonnance/) as HTMLInputElement);
    fireEvent.click(button("Brouillon"));
    await settle();
    expect(harness.toasts).toEqual([["error", "La date « Date de l'ordonnance » est incomplète : saisissez le jour, le mois et l'année."]]);
    expect(fake.callsOf("save_prescription")).toEqual([]);
  });

  it("should save a first draft without lines, then keep Brouillon, rename the main button and replace the same prescription", async () => {
    const fake = bridge();
    const harness = await openWith();
    await choosePatient();
    expect(screen.getByText("Allergies signalées : Pénicilline")).toBeTruthy();
    fireEvent.click(button("Brouillon"));
    await settle();
    const first = fake.callsOf("save_prescription")[0].input as PrescriptionInput;
    expect(first).toMatchObject({ id: null, patientId: 5, status: "draft", items: [], diagnosis: null, notes: null });
    expect(JSON.parse(first.doctorSnapshot!)).toEqual({ ...PROFILE, logo: null });
    expect(harness.toasts).toEqual([["success", "Brouillon ORD-2025-0012 enregistré."]]);
    expect(harness.ctx.refresh).toHaveBeenCalledTimes(1);
    expect(headerTitle()).toBe("ORD-2025-0012");
    expect(document.querySelector(".eyebrow")?.textContent).toBe("Modifier une ordonnance");
    expect(button("Brouillon")).toBeTruthy();
    await addFreeLine("Sirop maison");
    fireEvent.click(button("Finaliser l'ordonnance"));
    await settle();
    expect(fake.callsOf("save_prescription")[1].input).toMatchObject({ id: 12, status: "final" });
    expect(screen.queryByRole("button", { name: "Brouillon" })).toBeNull();
    expect(button("Enregistrer")).toBeTruthy();
    expect(harness.toasts.at(-1)).toEqual(["success", "Ordonnance ORD-2025-0012 enregistrée."]);
  });

  it("should add a catalogue line with the dosage of its name, a free line, apply chips and move lines, and send them in order", async () => {
    const fake = bridge();
    await openWith();
    await choosePatient();
    fireEvent.focus(medInput());
    fireEvent.change(medInput(), { target: { value: "amox" } });
    await advance(220);
    fireEvent.click(screen.getByText("Amoxil 500mg gélules"));
    await addFreeLine(" Doliprane ");
    expect(lineNames()).toEqual(["Amoxil 500mg gélules", "Doliprane"]);
    expect([...document.querySelectorAll(".editor-item-title small")].map((s) => s.textContent)).toEqual(["Amoxicilline", "Médicament libre"]);
    expect(screen.getByText("2 ligne(s)")).toBeTruthy();
    const [dosage] = screen.getAllByPlaceholderText("500 mg") as HTMLInputElement[];
    expect(dosage.value).toBe("500mg");
    const [, posology] = screen.getAllByPlaceholderText("1 comprimé matin et soir") as HTMLInputElement[];
    fireEvent.change(posology, { target: { value: "1 comprimé" } });
    fireEvent.click(screen.getAllByRole("button", { name: "Matin et soir" })[1]);
    expect(posology.value).toBe("1 comprimé · Matin et soir");
    const ups = screen.getAllByRole("button", { name: "Monter" }) as HTMLButtonElement[];
    const downs = screen.getAllByRole("button", { name: "Descendre" }) as HTMLButtonElement[];
    expect([ups[0].disabled, downs[1].disabled]).toEqual([true, true]);
    fireEvent.click(ups[1]);
    expect(lineNames()).toEqual(["Doliprane", "Amoxil 500mg gélules"]);
    expect([...document.querySelectorAll(".sheet-med strong")].map((s) => s.textContent)).toEqual(["Doliprane", "Amoxil 500mg gélules"]);
    const keysBefore = [...document.querySelectorAll(".editor-item")];
    fireEvent.click(button("Enregistrer"));
    await settle();
    const sent = (fake.callsOf("save_prescription")[0].input as PrescriptionInput).items;
    expect(sent.map((i) => [i.medicationId, i.medicationName, i.dosage, i.posology])).toEqual([
      [null, "Doliprane", null, "1 comprimé · Matin et soir"],
      [31, "Amoxil 500mg gélules", "500mg", null],
    ]);
    expect(lineNames()).toEqual(["Doliprane", "Amoxil 500mg gélules"]);
    // New keys after a save: the panels are mounted afresh.
    expect(document.querySelector(".editor-item")).not.toBe(keysBefore[0]);
    fireEvent.click(screen.getAllByRole("button", { name: "Retirer" })[0]);
    expect(lineNames()).toEqual(["Amoxil 500mg gélules"]);
  });

  it("should enable Imprimer with a patient and a named line, save as final and print the saved detail", async () => {
    const fake = bridge();
    const harness = await openWith();
    await addFreeLine("Doliprane");
    expect(button("Imprimer").disabled).toBe(true);
    await choosePatient();
    expect(button("Imprimer").disabled).toBe(false);
    fireEvent.click(button("Imprimer"));
    await settle();
    const input = fake.callsOf("save_prescription")[0].input as PrescriptionInput;
    expect(input.status).toBe("final");
    expect(harness.ctx.print).toHaveBeenCalledWith({ type: "prescription", detail: savedDetail(input), profile: PROFILE });
  });

  it("should show the host's message on a failed save and keep what was entered", async () => {
    bridge({
      save_prescription: () => {
        throw "Sélectionnez un patient valide.";
      },
    });
    const harness = await openWith();
    await choosePatient();
    await addFreeLine("Doliprane");
    fireEvent.click(button("Enregistrer"));
    await settle();
    expect(harness.toasts).toEqual([["error", "Sélectionnez un patient valide."]]);
    expect(lineNames()).toEqual(["Doliprane"]);
    expect(headerTitle()).toBe("Composer l'ordonnance");
    expect(button("Enregistrer").disabled).toBe(false);
  });

  it("should keep what was typed in a line while the save ran", async () => {
    const held = deferred<PrescriptionDetail>();
    const fake = bridge({ save_prescription: () => held.promise });
    await openWith();
    await choosePatient();
    await addFreeLine("Doliprane");
    fireEvent.click(button("Enregistrer"));
    await settle();
    const sent = fake.callsOf("save_prescription")[0].input as PrescriptionInput;
    fireEvent.change(screen.getByPlaceholderText("1 comprimé matin et soir"), { target: { value: "1-0-1" } });
    await act(async () => held.resolve(savedDetail(sent)));
    await settle();
    expect(headerTitle()).toBe("ORD-2025-0012");
    expect((screen.getByPlaceholderText("1 comprimé matin et soir") as HTMLInputElement).value).toBe("1-0-1");
  });

  it("should select a patient created from the dialog", async () => {
    const created: Patient = { ...EMPTY_PATIENT, id: 77, firstName: "Sami", lastName: "Trabelsi" };
    bridge({ create_patient: () => created });
    const harness = await openWith();
    fireEvent.click(button("Nouveau patient"));
    fireEvent.change(screen.getByLabelText(/Prénom/), { target: { value: "Sami" } });
    fireEvent.change(screen.getByLabelText(/^Nom/), { target: { value: "Trabelsi" } });
    fireEvent.click(button("Créer le patient"));
    await settle();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(document.querySelector(".selected-patient strong")?.textContent).toBe("Sami Trabelsi");
    expect(harness.toasts.at(-1)).toEqual(["success", "Sami Trabelsi sélectionné pour l'ordonnance."]);
  });

  it.each([
    ["found", () => ({ patient: PATIENT, prescriptions: [], certificates: [] }), "Amel Ben Salah", []],
    [
      "failing",
      () => {
        throw "Patient introuvable.";
      },
      null,
      [["error", "Patient introuvable."]],
    ],
  ])("should preselect the route's patient when %s", async (_name, handler, chosen, toasts) => {
    const fake = bridge({ get_patient: handler });
    const harness = await openWith({ initialPatientId: 5 });
    expect(fake.callsOf("get_patient")).toEqual([{ id: 5 }]);
    expect(document.querySelector(".selected-patient strong")?.textContent ?? null).toBe(chosen);
    expect(harness.toasts).toEqual(toasts);
  });

  it("should offer the profile's default advice only while the advice is empty, and ask for the profile when unnamed", async () => {
    bridge();
    const harness = await openWith({}, { ...DEFAULT_PROFILE, defaultInstructions: "Boire beaucoup d'eau." });
    expect(screen.getByText("Complétez votre profil praticien")).toBeTruthy();
    fireEvent.click(button("Paramètres"));
    expect(harness.ctx.navigate).toHaveBeenCalledWith({ page: "settings" });
    fireEvent.click(button("Insérer mes conseils par défaut"));
    expect((screen.getByPlaceholderText("À prendre pendant les repas, boire beaucoup d'eau…") as HTMLTextAreaElement).value).toBe("Boire beaucoup d'eau.");
    expect(screen.queryByRole("button", { name: "Insérer mes conseils par défaut" })).toBeNull();
  });

  it("should follow the profile's paper size in the preview and its note", async () => {
    bridge();
    const harness = await openWith();
    const note = () => document.querySelector(".preview-note")?.textContent;
    expect(note()).toBe("L'aperçu se met à jour en direct. L'impression utilise le format A4 défini dans les paramètres.");
    harness.setProfile({ ...PROFILE, paperSize: "A5" });
    expect(note()).toBe("L'aperçu se met à jour en direct. L'impression utilise le format A5 défini dans les paramètres.");
    expect(document.querySelector(".preview-canvas .sheet")?.className).toBe("sheet sheet-a5");
    expect(document.querySelector(".preview-format")?.textContent).toBe("A5");
  });
});

describe("PrescriptionEditor, existing", () => {
  const stored = (status: string): PrescriptionDetail => ({
    ...savedDetail({
      id: 40,
      patientId: 5,
      date: "2025-02-01",
      diagnosis: "Angine",
      notes: null,
      status,
      doctorSnapshot: null,
      items: [{ medicationId: 31, medicationName: "Amoxil", dci: "Amoxicilline", posology: "1-0-1" }],
    }),
  });

  it("should copy a stored draft into the form once and search no patient", async () => {
    const fake = bridge({ get_prescription: () => stored("draft") });
    await openWith({ id: 40 });
    expect(fake.callsOf("get_prescription")).toEqual([{ id: 40 }]);
    expect(fake.callsOf("list_patients")).toEqual([]);
    expect(headerTitle()).toBe("ORD-2025-0012");
    expect(document.querySelector(".editor-subtitle")?.textContent).toBe("BrouillonAmel Ben Salah");
    expect((screen.getByPlaceholderText("Angine bactérienne, lombalgie…") as HTMLInputElement).value).toBe("Angine");
    expect(lineNames()).toEqual(["Amoxil"]);
    expect(button("Finaliser l'ordonnance")).toBeTruthy();
    expect(button("Brouillon")).toBeTruthy();
  });

  it("should hide Brouillon for a stored final prescription", async () => {
    bridge({ get_prescription: () => stored("final") });
    await openWith({ id: 40 });
    expect(screen.queryByRole("button", { name: "Brouillon" })).toBeNull();
    expect(button("Enregistrer")).toBeTruthy();
  });

  it("should show the unavailable alert with the host's message and a way back", async () => {
    bridge({
      get_prescription: () => {
        throw "Ordonnance introuvable.";
      },
    });
    const harness = await openWith({ id: 99 });
    expect(screen.getByText("Ordonnance indisponible")).toBeTruthy();
    expect(screen.getByText("Ordonnance introuvable.")).toBeTruthy();
    expect(document.querySelector(".editor-grid")).toBeNull();
    fireEvent.click(button("Retour aux ordonnances"));
    expect(harness.ctx.navigate).toHaveBeenCalledWith({ page: "prescriptions" });
  });
});

describe("PrescriptionEditor, unsaved changes", () => {
  const STORED = savedDetail({
    id: 40,
    patientId: 5,
    date: "2025-02-01",
    diagnosis: "Angine",
    notes: null,
    status: "final",
    doctorSnapshot: null,
    items: [{ medicationId: 31, medicationName: "Amoxil", dci: "Amoxicilline", posology: "1-0-1" }],
  });

  async function openReporting(props: { id?: number; initialPatientId?: number }) {
    const reports: boolean[] = [];
    renderWithApp(
      <UnsavedChangesContext.Provider value={(unsaved) => void reports.push(unsaved)}>
        <PrescriptionEditor {...props} />
      </UnsavedChangesContext.Provider>,
      { profile: PROFILE },
    );
    await settle();
    return () => reports[reports.length - 1];
  }

  it.each([
    ["a stored prescription just copied in", { id: 40 }],
    ["a new one for the patient it was opened for", { initialPatientId: 5 }],
  ])("should hold no unsaved changes for %s, and hold them after an edit", async (_name, props) => {
    bridge({ get_prescription: () => STORED });
    const unsaved = await openReporting(props);
    expect(unsaved()).toBe(false);
    fireEvent.change(screen.getByPlaceholderText("Angine bactérienne, lombalgie…"), { target: { value: "Otite" } });
    expect(unsaved()).toBe(true);
  });

  it("should hold none once saved, though the host trims what it stores, and hold them again after a new edit", async () => {
    const answer = deferred<PrescriptionDetail>();
    let sent!: PrescriptionInput;
    bridge({
      save_prescription: (args) => {
        sent = args.input as PrescriptionInput;
        return answer.promise;
      },
    });
    const unsaved = await openReporting({});
    await choosePatient();
    await addFreeLine("  Doliprane 1 g ");
    expect(unsaved()).toBe(true);
    fireEvent.click(button("Enregistrer"));
    await settle();
    await act(async () => answer.resolve(savedDetail(sent)));
    await settle();
    expect(unsaved()).toBe(false);

    fireEvent.change(screen.getByPlaceholderText("Angine bactérienne, lombalgie…"), { target: { value: "Fièvre" } });
    expect(unsaved()).toBe(true);
  });
});
