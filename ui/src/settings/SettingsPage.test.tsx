import { afterEach, describe, expect, it } from "vitest";
import { act, cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { installBridge, removeBridge, type Handler } from "../../test/fakeBridge";
import { renderInApp } from "../../test/appHarness";
import { emptyPractice, SWITCHED_OFF, profile } from "../../test/fixtures";
import { App } from "../app/App";
import type { DataInfo, Profile } from "../api/types";
import { MAX_LOGO_BYTES } from "./settingsModel";
import { SettingsPage } from "./SettingsPage";

const INFO: DataInfo = {
  dbPath: "/home/doc/.local/share/com.velmora.app/tressolane.db",
  dbSize: 1_572_864,
  backupDir: "/home/doc/.local/share/com.velmora.app/backups",
  medicationCount: 3345,
  patientCount: 12,
  prescriptionCount: 40,
  certificateCount: 3,
  backupDirProblem: null,
};

async function flush() {
  await act(async () => {
    for (let i = 0; i < 5; i++) await Promise.resolve();
  });
}

function setup(stored: Profile, handlers: Record<string, Handler> = {}) {
  const bridge = installBridge({ get_data_info: () => INFO, save_profile: (args) => args.profile, ...handlers });
  const app = renderInApp(<SettingsPage />, { profile: stored });
  return { bridge, app };
}

const saveButton = () => screen.getByRole("button", { name: "Enregistrer les modifications" }) as HTMLButtonElement;
const banner = () => screen.queryByText("Des modifications ne sont pas encore enregistrées.");
const nameField = () => screen.getByPlaceholderText("Dr Nadia Belhaj") as HTMLInputElement;
const logoInput = () => screen.getByTestId("logo-file") as HTMLInputElement;

afterEach(() => removeBridge());

describe("SettingsPage, profile", () => {
  it.each([
    ["Dr Nadia Belhaj", false],
    ["Médecine générale", true],
    ["Cabinet médical El Menzah", false],
    ["12345", false],
    ["12 avenue de la Liberté, Tunis", false],
    ["+216 71 000 000", false],
    ["cabinet@exemple.tn", false],
    ["Ordonnance valable pour la durée indiquée.", true],
    ["Boire beaucoup d'eau, respecter les horaires des repas…", true],
  ])("should spell-check the field shown as %j: %s", async (placeholder, checked) => {
    setup(profile());
    await flush();
    expect(screen.getByPlaceholderText(placeholder).getAttribute("spellcheck") !== "false").toBe(checked);
  });

  it("should show the banner and enable saving only while the working copy differs", async () => {
    setup(profile({ doctorName: "Karim" }));
    await flush();
    expect(banner()).toBeNull();
    expect(saveButton().disabled).toBe(true);
    fireEvent.change(nameField(), { target: { value: "Karim H" } });
    expect(banner()).toBeTruthy();
    expect(saveButton().disabled).toBe(false);
    fireEvent.change(nameField(), { target: { value: "Karim" } });
    expect(banner()).toBeNull();
    expect(saveButton().disabled).toBe(true);
  });

  it("should refuse a blank name and send a name with spaces as typed, with showPrices as loaded", async () => {
    const { bridge, app } = setup(profile({ showPrices: true }));
    await flush();
    fireEvent.change(nameField(), { target: { value: "   " } });
    fireEvent.click(saveButton());
    await flush();
    expect(app.toasts).toEqual([{ tone: "error", message: "Renseignez au moins le nom du praticien." }]);
    expect(bridge.callsOf("save_profile")).toEqual([]);

    fireEvent.change(nameField(), { target: { value: " Karim Haddad " } });
    fireEvent.click(screen.getByRole("button", { name: /^A5/ }));
    fireEvent.click(saveButton());
    await flush();
    const sent = bridge.callsOf("save_profile")[0].profile as Profile;
    expect(sent).toEqual(profile({ showPrices: true, doctorName: " Karim Haddad ", paperSize: "A5" }));
    expect(Object.keys(sent)).toEqual(Object.keys(profile()));
    expect(app.setProfile).toHaveBeenCalledWith(sent);
    expect(app.toasts.at(-1)).toEqual({ tone: "success", message: "Paramètres enregistrés." });
    expect(banner()).toBeNull();
  });

  it("should keep the working copy dirty when the save fails", async () => {
    const { app } = setup(profile({ doctorName: "Karim" }), {
      save_profile: () => {
        throw "database is locked";
      },
    });
    await flush();
    fireEvent.change(screen.getByPlaceholderText("Médecine générale"), { target: { value: "Pédiatrie" } });
    fireEvent.click(saveButton());
    await flush();
    expect(app.toasts).toEqual([{ tone: "error", message: "database is locked" }]);
    expect(app.setProfile).not.toHaveBeenCalled();
    expect(banner()).toBeTruthy();
    expect((screen.getByPlaceholderText("Médecine générale") as HTMLInputElement).value).toBe("Pédiatrie");
  });

  it("should mark a preset accent active, and none for a custom colour", async () => {
    setup(profile({ doctorName: "Karim" }));
    await flush();
    const active = () => [...document.querySelectorAll(".color-swatch-active")].map((b) => b.getAttribute("aria-label"));
    expect(active()).toEqual(["Choisir la couleur #0f766e"]);
    fireEvent.click(screen.getByRole("button", { name: "Choisir la couleur #1d4ed8" }));
    expect(active()).toEqual(["Choisir la couleur #1d4ed8"]);
    const custom = document.querySelector(".color-custom input") as HTMLInputElement;
    fireEvent.change(custom, { target: { value: "#123456" } });
    expect(active()).toEqual([]);
    expect(custom.value).toBe("#123456");
  });

  it("should take a new profile of the root as the working copy, dropping unsaved edits", async () => {
    const { app } = setup(profile({ doctorName: "Karim" }));
    await flush();
    fireEvent.change(nameField(), { target: { value: "Draft" } });
    act(() => app.replaceProfile(profile({ doctorName: "Sonia" })));
    expect(nameField().value).toBe("Sonia");
    expect(banner()).toBeNull();
  });
});

describe("SettingsPage, logo", () => {
  // The size limit itself is covered by the rules' test; reading 1.5 MB in jsdom is slow.
  it("should preview a chosen PNG at once and store it only on save", async () => {
    const { bridge } = setup(profile({ doctorName: "Karim" }));
    await flush();
    const png = new File([new Uint8Array(2048)], "logo.png", { type: "image/png" });
    fireEvent.change(logoInput(), { target: { files: [png] } });
    const img = (await screen.findByAltText("Logo du cabinet")) as HTMLImageElement;
    expect(img.src.startsWith("data:image/png;base64,")).toBe(true);
    expect(bridge.callsOf("save_profile")).toEqual([]);
    fireEvent.click(saveButton());
    await flush();
    expect((bridge.callsOf("save_profile")[0].profile as Profile).logo).toBe(img.src);
  });

  it.each([
    ["a PDF", new File(["%PDF"], "logo.pdf", { type: "application/pdf" }), "Sélectionnez un fichier image (PNG, JPG ou SVG)."],
    ["a PNG one byte too large", new File([new Uint8Array(MAX_LOGO_BYTES + 1)], "big.png", { type: "image/png" }), "Le logo doit faire moins de 1,5 Mo."],
  ])("should refuse %s and keep the logo", async (_name, file, message) => {
    const { app } = setup(profile({ doctorName: "Karim", logo: "data:image/png;base64,AA==" }));
    await flush();
    fireEvent.change(logoInput(), { target: { files: [file] } });
    await flush();
    expect(app.toasts).toEqual([{ tone: "error", message }]);
    expect((screen.getByAltText("Logo du cabinet") as HTMLImageElement).src).toBe("data:image/png;base64,AA==");
    expect(banner()).toBeNull();
  });

  it("should send a null logo after Retirer and a save", async () => {
    const { bridge } = setup(profile({ doctorName: "Karim", logo: "data:image/png;base64,AA==" }));
    await flush();
    fireEvent.click(screen.getByRole("button", { name: "Retirer" }));
    expect(screen.getByText("Aucun logo")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Retirer" })).toBeNull();
    fireEvent.click(saveButton());
    await flush();
    expect((bridge.callsOf("save_profile")[0].profile as Profile).logo).toBeNull();
  });
});

describe("SettingsPage, data card", () => {
  it("should show the counts, size and place, and after a backup its path with the information read again", async () => {
    const { bridge, app } = setup(profile(), { backup_database: () => "/data/backups/velmora-20260316-090507.db" });
    await flush();
    const stats = [...document.querySelectorAll(".data-stats > div")].map((d) => d.textContent);
    expect(stats).toEqual(["12patients", "40ordonnances", "3certificats", "3345médicaments"]);
    expect(screen.getByText("1,5 Mo")).toBeTruthy();
    expect(screen.getByText(INFO.dbPath)).toBeTruthy();

    fireEvent.click(screen.getByRole("button", { name: "Sauvegarder maintenant" }));
    await flush();
    expect(bridge.callsOf("backup_database")).toEqual([{}]);
    expect(screen.getByText("/data/backups/velmora-20260316-090507.db")).toBeTruthy();
    expect(app.toasts).toEqual([{ tone: "success", message: "Sauvegarde de la base créée." }]);
    expect(bridge.callsOf("get_data_info")).toHaveLength(2);
  });

  it("should keep the last path when a backup fails and show the message", async () => {
    let fail = false;
    const { app } = setup(profile(), {
      backup_database: () => {
        if (fail) throw "Sauvegarde impossible : disk I/O error";
        return "/data/backups/velmora-1.db";
      },
    });
    await flush();
    fireEvent.click(screen.getByRole("button", { name: "Sauvegarder maintenant" }));
    await flush();
    fail = true;
    fireEvent.click(screen.getByRole("button", { name: "Sauvegarder maintenant" }));
    await flush();
    expect(app.toasts.at(-1)).toEqual({ tone: "error", message: "Sauvegarde impossible : disk I/O error" });
    expect(screen.getByText("/data/backups/velmora-1.db")).toBeTruthy();
  });

  it("should ask the shell to reveal the backups folder and keep its refusal in the card, the folder's place selectable", async () => {
    const refusal = `Aucune application n'a pu ouvrir le dossier. Vous le trouverez ici : ${INFO.backupDir}`;
    let refuse = true;
    const { bridge, app } = setup(profile(), {
      "shell:reveal": () => {
        if (refuse) throw refusal;
        return null;
      },
    });
    await flush();
    fireEvent.click(screen.getByRole("button", { name: "Ouvrir le dossier" }));
    await flush();
    expect(bridge.callsOf("shell:reveal")).toEqual([{ paths: [INFO.backupDir] }]);
    expect(app.toasts).toEqual([]);
    const shown = screen.getByText(refusal);
    expect(shown.closest("[role=alert]")).not.toBeNull();
    expect(shown.className).toBe("selectable-text");
    // Once a program shows the folder, the refusal goes.
    refuse = false;
    fireEvent.click(screen.getByRole("button", { name: "Ouvrir le dossier" }));
    await flush();
    expect(screen.queryByText(refusal)).toBeNull();
  });

  it("should say in the card what is wrong with the backups folder, and only then", async () => {
    const problem =
      "Le dossier des sauvegardes /home/doc/.local/share/com.velmora.app/backups est introuvable : il mène à /media/usb/backups, qui n'existe pas. Le disque qui le contient est-il branché ?";
    let answer: DataInfo = { ...INFO, backupDirProblem: problem };
    setup(profile(), { get_data_info: () => answer });
    await flush();
    const shown = screen.getByText(problem);
    expect(shown.className).toBe("selectable-text");
    expect(screen.getByRole("button", { name: "Sauvegarder maintenant" })).toBeTruthy();
    cleanup();
    answer = INFO;
    setup(profile(), { get_data_info: () => answer });
    await flush();
    expect(screen.getByRole("button", { name: "Sauvegarder maintenant" })).toBeTruthy();
    expect(screen.queryByText(problem)).toBeNull();
  });

  it("should show only the warning when the information can't be read", async () => {
    setup(profile(), {
      get_data_info: () => {
        throw "no such table: certificates";
      },
    });
    await waitFor(() => expect(screen.getByText("Impossible de lire les informations de stockage.")).toBeTruthy());
    expect(screen.queryByRole("button", { name: "Sauvegarder maintenant" })).toBeNull();
    expect(screen.queryByRole("button", { name: "Ouvrir le dossier" })).toBeNull();
  });
});

describe("SettingsPage, when the stored profile could not be read", () => {
  it("should say so with a retry, offer nothing to save, and edit the stored profile once it is read", async () => {
    let fail = true;
    const bridge = installBridge({
      ...emptyPractice(),
      get_auth_status: () => SWITCHED_OFF,
      get_profile: () => {
        if (fail) throw "Lecture du profil impossible.";
        return profile({ doctorName: "Karim Haddad" });
      },
      get_data_info: () => INFO,
      save_profile: (args) => args.profile,
    });
    render(<App />);
    await flush();
    fireEvent.click(screen.getByRole("button", { name: "Ouvrir les paramètres" }));
    await flush();
    expect(screen.getByText("Impossible de lire votre profil")).toBeTruthy();
    expect(screen.getAllByText("Lecture du profil impossible.").length).toBeGreaterThan(0);
    expect(screen.queryByPlaceholderText("Dr Nadia Belhaj")).toBeNull();
    expect(screen.queryByTestId("logo-file")).toBeNull();
    expect(saveButton().disabled).toBe(true);
    fireEvent.click(saveButton());
    await flush();
    expect(bridge.callsOf("save_profile")).toEqual([]);

    fail = false;
    fireEvent.click(screen.getByRole("button", { name: "Réessayer" }));
    await flush();
    expect(screen.queryByText("Impossible de lire votre profil")).toBeNull();
    expect(nameField().value).toBe("Karim Haddad");
    fireEvent.change(nameField(), { target: { value: "Karim Haddad-Ben" } });
    fireEvent.click(saveButton());
    await flush();
    expect(bridge.callsOf("save_profile")).toEqual([{ profile: expect.objectContaining({ doctorName: "Karim Haddad-Ben" }) }]);
  });
});
