// The sidebar in the application's frame, which routes its entries and
// locks at its button.
import { afterEach, describe, expect, it, vi } from "vitest";
import { act, fireEvent, render, screen } from "@testing-library/react";
import { installBridge, removeBridge } from "../../test/fakeBridge";
import { emptyPractice, profile, status, SWITCHED_OFF } from "../../test/fixtures";
import type { AuthStatus, Profile } from "../api/types";
import { App } from "./App";

afterEach(removeBridge);

async function openFrame(auth: AuthStatus, who: Profile = profile()) {
  installBridge({ ...emptyPractice(), get_auth_status: () => auth, get_profile: () => who, verify_auth: () => auth });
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

describe("Sidebar", () => {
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
