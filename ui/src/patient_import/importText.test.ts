import { describe, expect, it } from "vitest";
import { MAX_IMPORT_BYTES, checkDumpFile, dumpSizeText, importResultText, importToastText } from "./importText";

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
});
