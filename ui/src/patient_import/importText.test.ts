import { describe, expect, it } from "vitest";
import {
  MAX_IMPORT_BYTES,
  checkDumpFile,
  dumpSizeText,
  importResultText,
  importToastText,
  syncCountLines,
} from "./importText";

const NOT_SQL = "Sélectionnez un fichier .sql produit par pg_dump.";
const TOO_BIG = "Le fichier dépasse 100 Mo. Utilisez un dump contenant uniquement les patients.";

describe("import texts", () => {
  it.each([
    ["PATIENTS.SQL", 10, null],
    ["dump.sql", MAX_IMPORT_BYTES, null],
    ["dump.sql", MAX_IMPORT_BYTES + 1, TOO_BIG],
    ["patients.sql.txt", 10, NOT_SQL],
    ["patients", 10, NOT_SQL],
    ["big.txt", MAX_IMPORT_BYTES + 1, NOT_SQL],
    // pg_dump's archives and compressed dumps go to the host, which says what they are.
    ["cabinet.dump", 10, null],
    ["cabinet.backup", 10, null],
    ["cabinet.tar", 10, null],
    ["patients.SQL.GZ", 10, null],
    ["TOC.DAT", 10, null],
    ["3345.dat", 10, NOT_SQL],
    ["cabinet.dump", MAX_IMPORT_BYTES + 1, TOO_BIG],
  ])("should judge %j of %i bytes", (name, size, refusal) => {
    expect(checkDumpFile(name, size)).toBe(refusal);
  });

  it.each([
    [0, "0 Ko"],
    [1, "< 1 Ko"],
    [500, "< 1 Ko"],
    [1023, "< 1 Ko"],
    [1024, "1 Ko"],
    [1_572_864, "1,5 Mo"],
  ])("should write a dump of %i bytes as %j", (size, text) => {
    expect(dumpSizeText(size)).toBe(text);
  });

  it("should write the toast and the result with French digit grouping", () => {
    expect(importToastText({ inserted: 12, updated: 3 })).toBe("12 patient(s) ajouté(s), 3 fiche(s) mise(s) à jour.");
    expect(importResultText({ inserted: 1200, updated: 3, total: 1203 })).toBe(
      "1\u202f200 patient(s) ajouté(s) et 3 fiche(s) mise(s) à jour sur 1\u202f203 patient(s) lus.",
    );
  });

  it("should write one line for each re-import count above 0, in the answer's order", () => {
    const none = { keptEdits: 0, conflicts: 0, linkedByIdentity: 0, toReview: 0, notes: [] };
    expect(syncCountLines(none)).toEqual([]);
    expect(syncCountLines({ ...none, keptEdits: 4, conflicts: 1, linkedByIdentity: 2, toReview: 1200 })).toEqual([
      "4 correction(s) faite(s) dans Velmora gardée(s)",
      "1 conflit(s) : valeur modifiée des deux côtés, celle de Velmora est gardée",
      "2 fiche(s) rapprochée(s) d'une fiche créée dans Velmora",
      "1\u202f200 paire(s) de fiches aux noms proches à vérifier",
    ]);
    expect(syncCountLines({ ...none, conflicts: 3 })).toEqual([
      "3 conflit(s) : valeur modifiée des deux côtés, celle de Velmora est gardée",
    ]);
  });
});
