import { afterEach, describe, expect, it } from "vitest";
import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import type { ReactElement } from "react";
import { installBridge, removeBridge } from "../../test/fakeBridge";
import { emptyPractice, patient, profile, SWITCHED_OFF } from "../../test/fixtures";
import { App } from "./App";
import type { AppRoute } from "./AppContext";
import { routeElement } from "./PageRouter";

afterEach(removeBridge);

const heading = () => screen.getByRole("heading", { level: 1 }).textContent;

describe("routeElement", () => {
  const element = (route: AppRoute) => routeElement(route) as ReactElement;

  it("should show the dashboard for a page it doesn't know", () => {
    expect(element({ page: "nowhere" }).type).toBe(element({ page: "dashboard" }).type);
  });

  it("should start a fresh editor for another document, patient or navigation, and keep it while the route stays", () => {
    for (const page of ["editor", "certificate"]) {
      expect(element({ page, id: 40 }).key).not.toBe(element({ page }).key);
      expect(element({ page }).key).not.toBe(element({ page, patientId: 12 }).key);
      expect((routeElement({ page }, 1) as ReactElement).key).not.toBe(element({ page }).key);
      expect(element({ page }).key).toBe(element({ page }).key);
    }
  });
});

describe("a new prescription after a stored one", () => {
  const PATIENT = patient({ id: 5 });

  function practice() {
    let stored = 0;
    return installBridge({
      ...emptyPractice(),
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

  it("should open a blank editor once the open one is stored, whose save stores a second prescription", async () => {
    const bridge = practice();
    render(<App />);
    await act(async () => {});
    newPrescription();
    fireEvent.change(diagnosis(), { target: { value: "Angine" } });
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
