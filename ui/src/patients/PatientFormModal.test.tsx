import { afterEach, describe, expect, it, vi } from "vitest";
import { act, fireEvent, screen } from "@testing-library/react";
import { deferred, installBridge, removeBridge } from "../../test/fakeBridge";
import type { Patient } from "../api/types";
import { PatientFormModal } from "./PatientFormModal";
import { renderWithApp, settle } from "../../test/renderWithApp";
import { halfTypeDate } from "../../test/halfTypedDate";
import { patient } from "../../test/fixtures";

afterEach(removeBridge);

const STORED = patient({
  id: 7,
  phone: "+216 20 111 222",
  createdAt: "2025-01-01 10:00:00",
  updatedAt: "2025-01-01 10:00:00",
});

const control = (label: string) => screen.getByLabelText(new RegExp(`^${label}\\*?$`)) as HTMLInputElement;
const type = (label: string, value: string) => fireEvent.change(control(label), { target: { value } });

describe("PatientFormModal", () => {
  it("should send null for every empty optional field of an edited patient and hand back the host's answer", async () => {
    const answer = { ...STORED, updatedAt: "2025-02-01 09:00:00" };
    const bridge = installBridge({ update_patient: () => answer });
    const onSaved = vi.fn();
    const app = renderWithApp(<PatientFormModal patient={STORED} onClose={() => {}} onSaved={onSaved} />);
    expect(screen.getByRole("heading", { name: "Modifier la fiche patient" })).toBeTruthy();
    expect(control("Téléphone").value).toBe("+216 20 111 222");
    type("Téléphone", "");
    fireEvent.click(screen.getByRole("button", { name: "Enregistrer les modifications" }));
    await settle();
    expect(bridge.callsOf("update_patient")).toEqual([
      {
        id: 7,
        input: {
          firstName: "Amel",
          lastName: "Ben Salah",
          clinicalRecord: null,
          birthDate: null,
          sex: null,
          phone: null,
          email: null,
          address: null,
          insurance: null,
          allergies: null,
          notes: null,
        },
      },
    ]);
    expect(app.toasts).toEqual([["success", "Fiche patient mise à jour."]]);
    expect(onSaved).toHaveBeenCalledWith(answer, false);
  });

  it("should create a patient with the names untrimmed and the chosen fields, flagged as new", async () => {
    const created = { ...STORED, id: 12 };
    const bridge = installBridge({ create_patient: () => created });
    const onSaved = vi.fn();
    const app = renderWithApp(<PatientFormModal onClose={() => {}} onSaved={onSaved} />);
    expect(screen.getByRole("heading", { name: "Nouveau patient" })).toBeTruthy();
    expect(document.activeElement).toBe(control("Prénom"));
    type("Prénom", " Amel ");
    type("Nom", "Ben Salah");
    type("Date de naissance", "02/04/1980");
    fireEvent.change(control("Sexe"), { target: { value: "F" } });
    type("E-mail", "pas une adresse");
    fireEvent.click(screen.getByRole("button", { name: "Créer le patient" }));
    await settle();
    expect(bridge.callsOf("create_patient")[0].input).toMatchObject({
      firstName: " Amel ",
      lastName: "Ben Salah",
      birthDate: "1980-04-02",
      sex: "F",
      email: "pas une adresse",
      phone: null,
    });
    expect(app.toasts).toEqual([["success", "Patient ajouté avec succès."]]);
    expect(onSaved).toHaveBeenCalledWith(created, true);
  });

  it.each([
    ["Prénom", 1],
    ["Téléphone", 1],
    ["E-mail", 1],
    ["Date de naissance", 1],
    ["Allergies et contre-indications", 1],
    ["Adresse", 0],
    ["Antécédents / notes", 0],
  ])("should create the patient on Enter in %s as its button does, once however often it is pressed: %i", async (label, creations) => {
    const answer = deferred<Patient>();
    const bridge = installBridge({ create_patient: () => answer.promise });
    renderWithApp(<PatientFormModal onClose={() => {}} onSaved={() => {}} />);
    type("Prénom", "Amel");
    type("Nom", "Ben Salah");
    const field = screen.getByLabelText(new RegExp(`^${label.replace("/", "\\/")}`));
    expect(fireEvent.keyDown(field, { key: "Enter" })).toBe(creations === 0);
    fireEvent.keyDown(field, { key: "Enter" });
    await settle();
    expect(bridge.callsOf("create_patient")).toHaveLength(creations);
    await act(async () => answer.resolve(STORED));
  });

  it("should refuse blank names without a request", async () => {
    const bridge = installBridge({});
    renderWithApp(<PatientFormModal onClose={() => {}} onSaved={() => {}} />);
    type("Prénom", "   ");
    type("Nom", "Ben Salah");
    fireEvent.click(screen.getByRole("button", { name: "Créer le patient" }));
    await settle();
    expect(bridge.calls).toEqual([]);
    // Announced at once, on fields that say they are required.
    expect(screen.getByRole("alert").textContent).toBe("Le prénom et le nom sont obligatoires.");
    expect(["Prénom", "Nom", "Téléphone"].map((label) => control(label).getAttribute("aria-required"))).toEqual(["true", "true", null]);
  });

  it("should refuse a half-typed birth date by its name, and save once it is whole", async () => {
    const bridge = installBridge({ create_patient: () => ({ ...STORED, birthDate: "1988-04-12" }) });
    renderWithApp(<PatientFormModal onClose={() => {}} onSaved={() => {}} />);
    type("Prénom", "Amel");
    type("Nom", "Ben Salah");
    halfTypeDate(control("Date de naissance"));
    fireEvent.click(screen.getByRole("button", { name: "Créer le patient" }));
    await settle();
    expect(bridge.calls).toEqual([]);
    expect(document.querySelector(".form-error")?.textContent).toBe(
      "La date « Date de naissance » est incomplète : saisissez le jour, le mois et l'année.",
    );
    type("Date de naissance", "12/04/1988");
    fireEvent.click(screen.getByRole("button", { name: "Créer le patient" }));
    await settle();
    expect(bridge.callsOf("create_patient")).toEqual([{ input: expect.objectContaining({ birthDate: "1988-04-12" }) }]);
  });

  it("should keep the dialog open with the host's message and no toast when the save fails", async () => {
    installBridge({
      update_patient: () => {
        throw "Patient introuvable.";
      },
    });
    const onSaved = vi.fn();
    const app = renderWithApp(<PatientFormModal patient={STORED} onClose={() => {}} onSaved={onSaved} />);
    type("Nom", "Ben Salah Trabelsi");
    const button = screen.getByRole("button", { name: "Enregistrer les modifications" }) as HTMLButtonElement;
    fireEvent.click(button);
    await settle();
    expect(screen.getByRole("alert").textContent).toBe("Patient introuvable.");
    expect(control("Nom").value).toBe("Ben Salah Trabelsi");
    expect(button.disabled).toBe(false);
    expect(app.toasts).toEqual([]);
    expect(onSaved).not.toHaveBeenCalled();
  });

  it.each([
    ["Prénom", false],
    ["Nom", false],
    ["Téléphone", false],
    ["E-mail", false],
    ["Adresse", false],
    ["Assurance / CNAM", false],
    ["Fiche clinique", false],
    ["Allergies et contre-indications", true],
    ["Antécédents / notes", true],
  ])("should spell-check %s: %s", (label, checked) => {
    installBridge({});
    renderWithApp(<PatientFormModal onClose={() => {}} onSaved={() => {}} />);
    const field = screen.getByLabelText(new RegExp(`^${label.replace("/", "\\/")}`));
    expect(field.getAttribute("spellcheck") !== "false").toBe(checked);
  });

  it.each([
    ["14031985", "1985-03-14"],
    ["14.03.1985", "1985-03-14"],
    ["14-03-1985", "1985-03-14"],
    ["31122100", "2100-12-31"],
    ["01011900", "1900-01-01"],
  ])("should take the birth date %s typed day first, with dates up to 2100-12-31 and no earliest one", async (typed, birthDate) => {
    const bridge = installBridge({ create_patient: () => STORED });
    renderWithApp(<PatientFormModal onClose={() => {}} onSaved={() => {}} />);
    type("Prénom", "Amel");
    type("Nom", "Ben Salah");
    type("Date de naissance", typed);
    fireEvent.click(screen.getByRole("button", { name: "Créer le patient" }));
    await settle();
    expect(bridge.callsOf("create_patient")).toEqual([{ input: expect.objectContaining({ birthDate }) }]);
  });

  it("should still report a save that answers after the dialog was closed", async () => {
    const answer = deferred<Patient>();
    installBridge({ create_patient: () => answer.promise });
    const onSaved = vi.fn();
    const app = renderWithApp(<PatientFormModal onClose={() => {}} onSaved={onSaved} />);
    type("Prénom", "Amel");
    type("Nom", "Ben Salah");
    fireEvent.click(screen.getByRole("button", { name: "Créer le patient" }));
    expect((screen.getByRole("button", { name: "Créer le patient" }) as HTMLButtonElement).disabled).toBe(true);
    app.unmount();
    await act(async () => answer.resolve(STORED));
    expect(app.toasts).toEqual([["success", "Patient ajouté avec succès."]]);
    expect(onSaved).toHaveBeenCalledWith(STORED, true);
  });

  it("should call onClose from the cancel button", () => {
    installBridge({});
    const onClose = vi.fn();
    renderWithApp(<PatientFormModal onClose={onClose} onSaved={() => {}} />);
    fireEvent.click(screen.getByRole("button", { name: "Annuler" }));
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
