import { afterEach, describe, expect, it, vi } from "vitest";
import { act, fireEvent, render, screen } from "@testing-library/react";
import { installBridge, removeBridge } from "../../test/fakeBridge";
import { SWITCHED_OFF, profile, status } from "../../test/fixtures";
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

  it("should show the empty profile's texts and no lock button while protection is off", async () => {
    await openFrame(SWITCHED_OFF);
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
