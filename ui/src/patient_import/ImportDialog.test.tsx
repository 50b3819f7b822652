import { afterEach, describe, expect, it, vi } from "vitest";
import { act, fireEvent, screen, within } from "@testing-library/react";
import { deferred, installBridge, removeBridge, type Handler } from "../../test/fakeBridge";
import { renderInApp } from "../../test/appHarness";
import type { ImportPreview, ImportResult } from "../api/types";
import { ImportDialog } from "./ImportDialog";
import { MAX_IMPORT_BYTES } from "./importText";

const DUMP = "COPY public.e2_pat (pat_id, pat_nom) FROM stdin;\n1\tBen Salah\n\\.\n";

function preview(overrides: Partial<ImportPreview> = {}): ImportPreview {
  return {
    total: 5,
    newCount: 3,
    updateCount: 2,
    duplicateNames: 0,
    incompleteNames: 1,
    invalidDates: 0,
    reusedLegacyIds: 0,
    keptEdits: 0,
    conflicts: 0,
    linkedByIdentity: 0,
    toReview: 0,
    notes: [],
    ...overrides,
  };
}

const RESULT: ImportResult = {
  total: 15,
  inserted: 12,
  updated: 3,
  duplicateNames: 0,
  incompleteNames: 1,
  invalidDates: 0,
  backupPath: "/data/backups/velmora-import-20260316-090507.db",
  keptEdits: 0,
  conflicts: 0,
  linkedByIdentity: 0,
  toReview: 0,
  notes: [],
};

async function flush() {
  await act(async () => {
    for (let i = 0; i < 10; i++) await new Promise((r) => setTimeout(r, 0));
  });
}

function open(handlers: Record<string, Handler> = {}) {
  const bridge = installBridge({ preview_patients_sql: () => preview(), import_patients_sql: () => RESULT, ...handlers });
  const onClose = vi.fn();
  const onImported = vi.fn();
  const app = renderInApp(<ImportDialog onClose={onClose} onImported={onImported} />);
  return { bridge, app, onClose, onImported };
}

function pick(file: File) {
  fireEvent.change(screen.getByTestId("dump-file"), { target: { files: [file] } });
}

function sized(file: File, size: number): File {
  Object.defineProperty(file, "size", { value: size });
  return file;
}

const dialog = () => screen.getByRole("dialog");
const importButton = () => within(dialog()).getByRole("button", { name: "Importer les patients" }) as HTMLButtonElement;
const picker = () => dialog().querySelector(".import-picker-main")?.textContent;

afterEach(() => removeBridge());

describe("ImportDialog", () => {
  it("should hand the chosen file's bytes to the preview, then those same bytes to the import, and show what was done", async () => {
    const { bridge, app, onImported } = open();
    expect(picker()).toBe("Aucun fichier sélectionnéChoisissez le fichier .sql à analyser.");
    expect(within(dialog()).getByText("Import local et sans risque")).toBeTruthy();
    expect(importButton().disabled).toBe(true);

    const file = new File([DUMP], "Patients.SQL", { type: "" });
    pick(file);
    expect(within(dialog()).getByText("Analyse du dump SQL…")).toBeTruthy();
    await flush();
    expect(bridge.calls).toEqual([{ command: "preview_patients_sql", args: {}, body: expect.any(ArrayBuffer) }]);
    const sent = bridge.calls[0].body as ArrayBuffer;
    expect(new TextDecoder().decode(sent)).toBe(DUMP);
    expect(picker()).toBe("Patients.SQL< 1 Ko · dump PostgreSQL");
    expect(within(dialog()).queryByText("Import local et sans risque")).toBeNull();
    const cells = [...dialog().querySelectorAll(".import-stats > div")].map((c) => c.textContent);
    expect(cells).toEqual([
      "5patients détectés",
      "3nouveaux",
      "2mises à jour",
      "0homonymes",
      "1noms incomplets",
      "0dates invalides",
    ]);
    expect(dialog().querySelector(".import-note")).toBeNull();
    expect(dialog().querySelector(".import-sync")).toBeNull();

    fireEvent.click(importButton());
    await flush();
    expect(bridge.calls[1]).toEqual({ command: "import_patients_sql", args: {}, body: sent });
    // The bytes read at the pick, not the file read afresh: what was previewed is imported.
    expect(bridge.calls[1].body).toBe(sent);
    expect(onImported).toHaveBeenCalledTimes(1);
    expect(app.toasts).toEqual([{ tone: "success", message: "12 patient(s) ajouté(s), 3 fiche(s) mise(s) à jour." }]);
    expect(within(dialog()).getByText("12 patient(s) ajouté(s) et 3 fiche(s) mise(s) à jour sur 15 patient(s) lus.")).toBeTruthy();
    expect(within(dialog()).getByText(RESULT.backupPath)).toBeTruthy();
    expect(dialog().querySelector(".import-stats")).toBeNull();
    const footer = [...dialog().querySelectorAll(".modal-footer button")].map((b) => b.textContent);
    expect(footer).toEqual(["Fermer"]);
  });

  it.each([
    ["a name without .sql", new File([DUMP], "patients.sql.txt"), "Sélectionnez un fichier .sql produit par pg_dump."],
    [
      "a file one byte over 100 MiB",
      sized(new File([DUMP], "dump.sql"), MAX_IMPORT_BYTES + 1),
      "Le fichier dépasse 100 Mo. Utilisez un dump contenant uniquement les patients.",
    ],
  ])("should refuse %s without sending anything", async (_name, file, message) => {
    const { bridge } = open();
    pick(file);
    await flush();
    expect(within(dialog()).getByText(message)).toBeTruthy();
    expect(bridge.calls).toEqual([]);
    expect(importButton().disabled).toBe(true);
  });

  it("should say so, with the system's detail, when the picked file cannot be read, and send nothing", async () => {
    const { bridge } = open();
    const file = new File([DUMP], "dump.sql");
    Object.defineProperty(file, "arrayBuffer", {
      value: () => Promise.reject(new DOMException("The object can not be found here.", "NotFoundError")),
    });
    pick(file);
    await flush();
    expect(within(dialog()).getByText("Le fichier n'a pas pu être lu. The object can not be found here.")).toBeTruthy();
    expect(bridge.calls).toEqual([]);
    expect(importButton().disabled).toBe(true);
  });

  it("should read a file of exactly 100 MiB", async () => {
    const { bridge } = open();
    pick(sized(new File([DUMP], "dump.sql"), MAX_IMPORT_BYTES));
    await flush();
    expect(bridge.callsOf("preview_patients_sql")).toHaveLength(1);
    expect(picker()).toBe("dump.sql100,0 Mo · dump PostgreSQL");
  });

  it("should show the host's refusal of an empty dump and keep the import disabled", async () => {
    const message = "Aucun patient trouvé. Le fichier doit être un dump pg_dump contenant la table e2_pat.";
    open({
      preview_patients_sql: () => {
        throw message;
      },
    });
    pick(new File([], "vide.sql"));
    await flush();
    expect(picker()).toBe("vide.sql0 Ko · dump PostgreSQL");
    expect(within(dialog()).getByText("Import impossible")).toBeTruthy();
    expect(within(dialog()).getByText(message)).toBeTruthy();
    expect(importButton().disabled).toBe(true);
  });

  it("should keep the preview after a failed import so that it can be tried again", async () => {
    let fail = true;
    const { bridge, onImported } = open({
      preview_patients_sql: () => preview({ duplicateNames: 2 }),
      import_patients_sql: () => {
        if (fail) throw "Sauvegarde impossible : disk full";
        return RESULT;
      },
    });
    pick(new File([DUMP], "dump.sql"));
    await flush();
    expect(dialog().querySelector(".import-note")?.textContent).toBe(
      "2 homonyme(s) né(s) le même jour seront conservés comme fiches distinctes.",
    );
    fireEvent.click(importButton());
    await flush();
    expect(within(dialog()).getByText("Sauvegarde impossible : disk full")).toBeTruthy();
    expect(dialog().querySelector(".import-stats")).toBeTruthy();
    expect(onImported).not.toHaveBeenCalled();
    fail = false;
    fireEvent.click(importButton());
    await flush();
    expect(bridge.callsOf("import_patients_sql")).toHaveLength(2);
    expect(within(dialog()).getByText("Import terminé")).toBeTruthy();
    expect(within(dialog()).queryByText("Sauvegarde impossible : disk full")).toBeNull();
  });

  it("should say before the import how many legacy ids now designate another person", async () => {
    open({ preview_patients_sql: () => preview({ reusedLegacyIds: 2 }) });
    pick(new File([DUMP], "dump.sql"));
    await flush();
    expect([...dialog().querySelectorAll(".import-note")].map((n) => n.textContent)).toEqual([
      "2 identifiant(s) de l'ancien logiciel désigne(nt) désormais une autre personne : ces lignes seront " +
        "ajoutées comme nouveaux patients (ou rapprochées par leur numéro de dossier) et les fiches qui " +
        "portaient ces identifiants gardent leurs données.",
    ]);
  });

  it("should list the re-import's counts and sentences under the counts, in the preview and in the result", async () => {
    const encoding = "Le dump n'indique pas d'encodage : il a été lu en Windows-1252.";
    const kept = "Jeanne Martin : le téléphone corrigé dans Velmora est gardé.";
    const pair =
      "Mohammed Benali (ancien logiciel) ressemble à Mohamed Benali (Velmora), né le même jour : vérifiez s'il s'agit de la même personne.";
    open({
      preview_patients_sql: () =>
        preview({ keptEdits: 4, conflicts: 1, linkedByIdentity: 2, toReview: 1, notes: [encoding, kept, pair] }),
      import_patients_sql: () => ({ ...RESULT, keptEdits: 4, conflicts: 1, linkedByIdentity: 2, toReview: 1, notes: [encoding, kept] }),
    });
    pick(new File([DUMP], "dump.sql"));
    await flush();
    const shown = () => ({
      counts: [...dialog().querySelectorAll(".import-sync > .import-note")].map((n) => n.textContent),
      notes: [...dialog().querySelectorAll(".import-sync-notes li")].map((n) => n.textContent),
    });
    const counts = [
      "4 correction(s) faite(s) dans Velmora gardée(s)",
      "1 conflit(s) : valeur modifiée des deux côtés, celle de Velmora est gardée",
      "2 fiche(s) rapprochée(s) d'une fiche créée dans Velmora",
      "1 paire(s) de fiches aux noms proches à vérifier",
    ];
    expect(shown()).toEqual({ counts, notes: [encoding, kept, pair] });
    // Under the statistics, before the warning.
    const order = [...dialog().querySelectorAll(".import-stats, .import-sync, .alert")].map((e) => e.className);
    expect(order[0]).toContain("import-stats");
    expect(order[1]).toContain("import-sync");

    fireEvent.click(importButton());
    await flush();
    expect(within(dialog()).getByText("Import terminé")).toBeTruthy();
    expect(shown()).toEqual({ counts, notes: [encoding, kept] });
  });

  it("should send a pg_dump archive or a compressed dump to the host and show what it says of it", async () => {
    const message =
      "Le fichier est compressé (gzip). Décompressez-le (par exemple avec gunzip), puis choisissez le fichier .sql obtenu.";
    const { bridge } = open({
      preview_patients_sql: () => {
        throw message;
      },
    });
    pick(new File([new Uint8Array([0x1f, 0x8b, 8, 0])], "patients.sql.gz"));
    await flush();
    expect(bridge.callsOf("preview_patients_sql")).toHaveLength(1);
    expect(within(dialog()).getByText(message)).toBeTruthy();
    expect(importButton().disabled).toBe(true);
  });

  it("should ignore every way of closing while the import runs", async () => {
    const answer = deferred<ImportResult>();
    const { onClose, bridge } = open({ import_patients_sql: () => answer.promise });
    pick(new File([DUMP], "dump.sql"));
    await flush();
    fireEvent.click(importButton());
    fireEvent.click(importButton());
    fireEvent.keyDown(window, { key: "Escape" });
    fireEvent.mouseDown(document.querySelector(".modal-overlay")!);
    fireEvent.click(within(dialog()).getByRole("button", { name: "Annuler" }));
    fireEvent.click(within(dialog()).getByRole("button", { name: "Fermer" }));
    expect(onClose).not.toHaveBeenCalled();
    expect(bridge.callsOf("import_patients_sql")).toHaveLength(1);
    await act(async () => answer.resolve(RESULT));
    fireEvent.keyDown(window, { key: "Escape" });
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("should close during the analysis", async () => {
    const pending = deferred<ImportPreview>();
    const { onClose } = open({ preview_patients_sql: () => pending.promise });
    pick(new File([DUMP], "dump.sql"));
    await flush();
    expect(within(dialog()).getByText("Analyse du dump SQL…")).toBeTruthy();
    fireEvent.click(within(dialog()).getByRole("button", { name: "Annuler" }));
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});
