// The question before a navigation drops unsaved work, asked in the whole
// application: the editors tell their changes, the router whether a
// navigation replaces them, and the root asks.
import { afterEach, describe, expect, it } from "vitest";
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { installBridge, removeBridge } from "../../test/fakeBridge";
import { emptyPractice, patient, patientListItem, profile, SWITCHED_OFF } from "../../test/fixtures";
import { App } from "./App";

afterEach(removeBridge);

const heading = () => screen.getByRole("heading", { level: 1 }).textContent;

describe("leaving an editor with unsaved changes", () => {
  const PATIENT = patient({ id: 5 });

  function practice() {
    return installBridge({
      ...emptyPractice(),
      get_auth_status: () => SWITCHED_OFF,
      get_profile: () => profile(),
      list_patients: () => ({ items: [patientListItem({ id: 5 })], total: 1 }),
      list_medications: () => ({ items: [], total: 0 }),
      list_prescriptions: () => ({ items: [], total: 0 }),
      list_certificates: () => ({ items: [], total: 0 }),
      save_prescription: (args) => {
        const input = args.input as { id: number | null; date: string; diagnosis: string | null; status: string };
        return {
          prescription: { id: 1, number: "ORD-2026-0001", patientId: 5, date: input.date, diagnosis: input.diagnosis, notes: null, status: input.status, doctorSnapshot: null, createdAt: "", updatedAt: "" },
          patient: PATIENT,
          items: [],
        };
      },
      save_certificate: (args) => {
        const input = args.input as { id: number | null; kind: string; date: string; startDate: string | null; endDate: string | null; reason: string | null };
        return {
          certificate: { id: 1, number: "CERT-2026-0001", patientId: 5, kind: input.kind, date: input.date, startDate: input.startDate, endDate: input.endDate, days: 3, reason: input.reason, notes: null, doctorSnapshot: null, createdAt: "", updatedAt: "" },
          patient: PATIENT,
        };
      },
    });
  }

  const nav = (name: string) => fireEvent.click(screen.getByRole("button", { name }));
  const dialogTitle = () => document.querySelector(".modal-title")?.textContent ?? null;
  const diagnosis = () => screen.getByPlaceholderText("Angine bactérienne, lombalgie…") as HTMLInputElement;
  async function answer(label: "Quitter" | "Rester") {
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: label }));
    });
  }
  async function openPrescription() {
    practice();
    render(<App />);
    await act(async () => {});
    fireEvent.click(document.querySelector(".new-prescription")!);
  }

  it("should leave a prescription with nothing changed at once", async () => {
    await openPrescription();
    nav("Patients");
    expect(heading()).toBe("Vos patients");
    expect(dialogTitle()).toBeNull();
  });

  it("should ask before the sidebar drops a changed prescription, stay on Rester and leave on Quitter", async () => {
    await openPrescription();
    fireEvent.change(diagnosis(), { target: { value: "Angine" } });
    nav("Patients");
    expect(dialogTitle()).toBe("Quitter sans enregistrer ?");
    expect(screen.getByText("Les modifications de ce document seront perdues.")).toBeTruthy();
    expect(heading()).toBe("Composer l'ordonnance");
    await answer("Rester");
    expect(heading()).toBe("Composer l'ordonnance");
    expect(diagnosis().value).toBe("Angine");

    nav("Certificats");
    await answer("Quitter");
    expect(heading()).toBe("Certificats de présence et de repos");
  });

  it("should ask before \"Nouvelle ordonnance\" drops a changed prescription, then open a blank one", async () => {
    await openPrescription();
    fireEvent.change(diagnosis(), { target: { value: "Angine" } });
    nav("Nouvelle ordonnance");
    expect(dialogTitle()).toBe("Quitter sans enregistrer ?");
    await answer("Rester");
    expect(diagnosis().value).toBe("Angine");

    nav("Nouvelle ordonnance");
    await answer("Quitter");
    expect(heading()).toBe("Composer l'ordonnance");
    expect(diagnosis().value).toBe("");
  });

  it("should open a blank prescription at once over an unchanged one, whose search takes the caret again", async () => {
    await openPrescription();
    const search = () => screen.getByPlaceholderText("Rechercher un patient par nom ou téléphone…");
    const before = diagnosis();
    diagnosis().focus();
    nav("Nouvelle ordonnance");
    expect(dialogTitle()).toBeNull();
    expect(diagnosis()).not.toBe(before);
    expect(document.activeElement).toBe(search());
  });

  it("should not ask for a change undone, nor once the changes are stored", async () => {
    await openPrescription();
    fireEvent.focus(screen.getByPlaceholderText("Rechercher un patient par nom ou téléphone…"));
    fireEvent.click(await screen.findByRole("option", { name: /Amel Ben Salah/ }));
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "Brouillon" }));
    });
    await waitFor(() => expect(heading()).toBe("ORD-2026-0001"));
    // Stored: a new prescription now replaces the editor, without a question.
    nav("Nouvelle ordonnance");
    expect(dialogTitle()).toBeNull();
    expect(heading()).toBe("Composer l'ordonnance");

    fireEvent.change(diagnosis(), { target: { value: "Angine" } });
    fireEvent.change(diagnosis(), { target: { value: "" } });
    nav("Patients");
    expect(dialogTitle()).toBeNull();
    expect(heading()).toBe("Vos patients");
  });

  it("should ask before leaving a changed certificate, and not after it is saved", async () => {
    practice();
    render(<App />);
    await act(async () => {});
    act(() => {
      nav("Certificats");
    });
    fireEvent.click(screen.getByRole("button", { name: "Nouveau certificat" }));
    fireEvent.focus(screen.getByPlaceholderText("Rechercher un patient par nom ou téléphone…"));
    fireEvent.click(await screen.findByRole("option", { name: /Amel Ben Salah/ }));
    nav("Nouvelle ordonnance");
    expect(dialogTitle()).toBe("Quitter sans enregistrer ?");
    await answer("Rester");
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "Enregistrer" }));
    });
    await waitFor(() => expect(heading()).toBe("CERT-2026-0001"));
    nav("Nouvelle ordonnance");
    expect(dialogTitle()).toBeNull();
    expect(heading()).toBe("Composer l'ordonnance");
  });
});

describe("Escape in a dialog holding typed input", () => {
  it("should ask before dropping a typed new patient: Rester keeps it as typed, Quitter closes it", async () => {
    installBridge({
      ...emptyPractice(),
      get_auth_status: () => SWITCHED_OFF,
      get_profile: () => profile(),
    });
    render(<App />);
    await act(async () => {});
    fireEvent.click(screen.getByRole("button", { name: "Patients" }));
    fireEvent.click(screen.getAllByRole("button", { name: "Nouveau patient" })[0]);
    const firstName = () => screen.getByLabelText(/^Prénom/) as HTMLInputElement;
    fireEvent.input(firstName(), { target: { value: "Nadia" } });
    const titles = () => [...document.querySelectorAll(".modal-title")].map((title) => title.textContent);
    fireEvent.keyDown(window, { key: "Escape" });
    expect(titles()).toEqual(["Nouveau patient", "Quitter sans enregistrer ?"]);
    expect(screen.getByText("Ce qui a été saisi dans cette fenêtre sera perdu.")).toBeTruthy();
    // Escape in the question is its harmless answer.
    await act(async () => {
      fireEvent.keyDown(window, { key: "Escape" });
    });
    expect([titles(), firstName().value]).toEqual([["Nouveau patient"], "Nadia"]);

    fireEvent.keyDown(window, { key: "Escape" });
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "Quitter" }));
    });
    expect(titles()).toEqual([]);
  });
});
