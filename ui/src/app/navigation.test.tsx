import { afterEach, describe, expect, it, vi } from "vitest";
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { installBridge, removeBridge } from "../../test/fakeBridge";
import { patient, profile, status, SWITCHED_OFF } from "../../test/fixtures";
import type { AuthStatus, Profile } from "../api/types";
import { App } from "./App";
import type { AppRoute, PageId } from "./AppContext";
import { NAV_SECTIONS, editorKey, isNavItemActive } from "./navigation";
import { routeElement } from "./PageRouter";
import type { ReactElement } from "react";

afterEach(removeBridge);

const ENTRIES = NAV_SECTIONS.flatMap((s) => s.items.map((i) => i.page));

describe("isNavItemActive", () => {
  it.each([
    [{ page: "dashboard" }, "dashboard"],
    [{ page: "patients", create: true }, "patients"],
    [{ page: "patient", id: 3 }, "patients"],
    [{ page: "prescriptions" }, "prescriptions"],
    [{ page: "editor", id: 40 }, "prescriptions"],
    [{ page: "certificates" }, "certificates"],
    [{ page: "certificate", patientId: 12 }, "certificates"],
    [{ page: "medications" }, "medications"],
    [{ page: "settings" }, "settings"],
    [{ page: "nowhere" }, null],
  ] as Array<[AppRoute, PageId | null]>)("on %j the active entry is %s", (route, active) => {
    expect(ENTRIES.filter((page) => isNavItemActive(route, page))).toEqual(active ? [active] : []);
  });

  it.each([
    [{ page: "editor" }, "new-"],
    [{ page: "editor", patientId: 12 }, "new-12"],
    [{ page: "editor", id: 40 }, "40-"],
  ] as Array<[AppRoute, string]>)("editorKey(%j) = %s", (route, expected) => {
    expect(editorKey(route)).toBe(expected);
  });
});

describe("routeElement", () => {
  const element = (route: AppRoute) => routeElement(route) as ReactElement;

  it("should show the dashboard for a page it doesn't know", () => {
    expect(element({ page: "nowhere" }).type).toBe(element({ page: "dashboard" }).type);
  });

  it("should start a fresh editor for another document or patient and keep it for the same route", () => {
    for (const page of ["editor", "certificate"]) {
      expect(element({ page, id: 40 }).key).not.toBe(element({ page }).key);
      expect(element({ page }).key).not.toBe(element({ page, patientId: 12 }).key);
      expect(element({ page }).key).toBe(element({ page }).key);
    }
  });
});

async function openFrame(auth: AuthStatus, who: Profile = profile()) {
  installBridge({ get_auth_status: () => auth, get_profile: () => who, verify_auth: () => auth });
  render(<App />);
  await act(async () => {});
  if (auth.enabled) {
    fireEvent.change(screen.getByLabelText("Code PIN"), { target: { value: "2580" } });
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "Déverrouiller" }));
    });
  }
}

const activeLabels = () => [...document.querySelectorAll(".nav-item-active")].map((e) => e.textContent);
const heading = () => screen.getByRole("heading", { level: 1 }).textContent;

describe("Sidebar and router", () => {
  it("should route between pages and mark one entry active", async () => {
    await openFrame(SWITCHED_OFF);
    expect(heading()).toBe("Bonjour, Docteur");
    expect(activeLabels()).toEqual(["Tableau de bord"]);
    fireEvent.click(screen.getByRole("button", { name: "Médicaments" }));
    expect(heading()).toBe("Base de médicaments");
    expect(activeLabels()).toEqual(["Médicaments"]);
    fireEvent.click(screen.getByRole("button", { name: "Nouvelle ordonnance" }));
    expect(heading()).toBe("Composer l'ordonnance");
    expect(activeLabels()).toEqual(["Ordonnances"]);
    fireEvent.click(screen.getByRole("button", { name: "Ouvrir les paramètres" }));
    expect(activeLabels()).toEqual(["Paramètres"]);
  });

  it.each([
    ["an empty profile", profile()],
    ["a profile of blanks", profile({ doctorName: "  ", specialty: " \t " })],
  ])("should show the empty profile's texts and no lock button while protection is off, for %s", async (_name, who) => {
    await openFrame(SWITCHED_OFF, who);
    expect(document.querySelector(".sidebar-avatar")?.textContent).toBe("Rx");
    expect(document.querySelector(".sidebar-profile-text")?.textContent).toBe("Votre profilComplétez vos informations");
    expect(screen.queryByRole("button", { name: "Verrouiller l'application" })).toBeNull();
  });

  it("should show the doctor and lock at once with the lock button", async () => {
    vi.spyOn(window, "scrollTo");
    await openFrame(status(), profile({ doctorName: "Karim Haddad", specialty: "Pédiatrie" }));
    expect(document.querySelector(".sidebar-avatar")?.textContent).toBe("Dr");
    expect(document.querySelector(".sidebar-profile-text")?.textContent).toBe("Karim HaddadPédiatrie");
    fireEvent.click(screen.getByRole("button", { name: "Patients" }));
    expect(window.scrollTo).toHaveBeenCalledWith(0, 0);
    fireEvent.click(screen.getByRole("button", { name: "Verrouiller l'application" }));
    expect(screen.getByText("Bonjour, Karim Haddad")).toBeTruthy();
    expect(screen.getByText("Application verrouillée.")).toBeTruthy();
    vi.restoreAllMocks();
  });
});

describe("a new prescription after a stored one", () => {
  const PATIENT = patient({ id: 5 });

  function practice() {
    let stored = 0;
    return installBridge({
      get_auth_status: () => SWITCHED_OFF,
      get_profile: () => profile(),
      list_patients: () => ({ items: [{ ...PATIENT, prescriptionCount: 0, lastVisit: null }], total: 1 }),
      list_medications: () => ({ items: [], total: 0 }),
      save_prescription: (args) => {
        const input = args.input as { id: number | null; date: string; diagnosis: string | null; status: string };
        const id = input.id ?? ++stored;
        return {
          prescription: { id, number: `ORD-2026-000${id}`, patientId: 5, date: input.date, diagnosis: input.diagnosis, notes: null, status: input.status, doctorSnapshot: null, createdAt: "", updatedAt: "" },
          patient: PATIENT,
          items: [],
        };
      },
    });
  }
  const newPrescription = () => fireEvent.click(document.querySelector(".new-prescription")!);
  const diagnosis = () => screen.getByPlaceholderText("Angine bactérienne, lombalgie…") as HTMLInputElement;
  async function pickPatientAndSaveDraft() {
    fireEvent.focus(screen.getByPlaceholderText("Rechercher un patient par nom ou téléphone…"));
    fireEvent.click(await screen.findByRole("option", { name: /Amel Ben Salah/ }));
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "Brouillon" }));
    });
  }

  it("should keep a blank editor with its input, and open a blank one once the open one is stored", async () => {
    const bridge = practice();
    render(<App />);
    await act(async () => {});
    newPrescription();
    fireEvent.change(diagnosis(), { target: { value: "Angine" } });
    newPrescription();
    expect(diagnosis().value).toBe("Angine");

    await pickPatientAndSaveDraft();
    await waitFor(() => expect(heading()).toBe("ORD-2026-0001"));
    expect(screen.getByText("Modifier une ordonnance")).toBeTruthy();

    newPrescription();
    expect(heading()).toBe("Composer l'ordonnance");
    expect(diagnosis().value).toBe("");
    await pickPatientAndSaveDraft();
    await waitFor(() => expect(heading()).toBe("ORD-2026-0002"));
    expect(bridge.callsOf("save_prescription").map((args) => (args.input as { id: number | null }).id)).toEqual([null, null]);
  });
});

describe("leaving an editor with unsaved changes", () => {
  const PATIENT = patient({ id: 5 });

  function practice() {
    return installBridge({
      get_auth_status: () => SWITCHED_OFF,
      get_profile: () => profile(),
      list_patients: () => ({ items: [{ ...PATIENT, prescriptionCount: 0, lastVisit: null }], total: 1 }),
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

  it("should not ask for a change undone, nor for the same blank editor, nor once the changes are stored", async () => {
    await openPrescription();
    fireEvent.change(diagnosis(), { target: { value: "Angine" } });
    // The same route keeps the open editor: nothing is dropped.
    fireEvent.click(document.querySelector(".new-prescription")!);
    expect(dialogTitle()).toBeNull();
    expect(diagnosis().value).toBe("Angine");

    fireEvent.focus(screen.getByPlaceholderText("Rechercher un patient par nom ou téléphone…"));
    fireEvent.click(await screen.findByRole("option", { name: /Amel Ben Salah/ }));
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "Brouillon" }));
    });
    await waitFor(() => expect(heading()).toBe("ORD-2026-0001"));
    // Stored: a new prescription now replaces the editor, without a question.
    fireEvent.click(document.querySelector(".new-prescription")!);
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
