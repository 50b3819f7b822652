// The legacy import as a doctor meets it again after the legacy program gave
// a deleted patient's id to someone else: the preview says so before anything
// is written, and the patient who held the id keeps his record. And a
// practice that keeps its old program for weeks: the doctor's corrections
// survive the next import, people entered in both programs keep one record,
// and renumbered homonyms keep their own.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { after, afterEach, before, beforeEach, describe, test } from "node:test";

import { startApp } from "./driver.mjs";
import { clickButton, commandValue, protectWithPin, rendered } from "./screen.mjs";

const TESTDATA = join(dirname(fileURLToPath(import.meta.url)), "../host/src/patient_import/testdata");

describe("a re-import whose legacy id now designates another person", () => {
  let app;
  before(async () => {
    app = await startApp();
    await rendered(app);
  });
  after(async () => {
    await app?.quit();
  });

  async function pickDump(name) {
    await (await app.find("input[data-testid=dump-file]")).type(join(TESTDATA, name));
    await app.waitForElement(".import-stats");
  }

  test("is announced by the preview and leaves the former holder's record as it was", async () => {
    await protectWithPin(app, "482915");
    await clickButton(app, "Patients", ".sidebar button");
    await clickButton(app, "Importer un dump SQL", ".page-header-actions button");
    await app.waitForText("Importer des patients depuis un dump SQL");
    await pickDump("reimport_v1.sql");
    await clickButton(app, "Importer les patients", ".modal button");
    await app.waitForText("Import terminé");
    await clickButton(app, "Fermer", ".modal button");

    await clickButton(app, "Importer un dump SQL", ".page-header-actions button");
    await pickDump("reimport_v2.sql");
    await app.waitForText("1 identifiant(s) de l'ancien logiciel désigne(nt) désormais une autre personne");
    if (process.env.VELMORA_SCREENSHOTS) await app.screenshot(join(process.env.VELMORA_SCREENSHOTS, "reused-id-preview.png"));
    await clickButton(app, "Importer les patients", ".modal button");
    await app.waitForText("Import terminé");

    const listed = await app.invoke("list_patients", { query: "O'Brien" });
    assert.equal(listed.ok, true, listed.error);
    assert.deepEqual(
      listed.value.items.map((p) => [p.firstName, p.lastName, p.birthDate]),
      [["Seán", "O'Brien", "1988-12-31"]],
    );
  });
});

// Picks `name` in the import dialog, waits for its preview and imports it.
async function importThroughTheDialog(app, name) {
  await clickButton(app, "Importer un dump SQL", ".page-header-actions button");
  await app.waitForText("Importer des patients depuis un dump SQL");
  await (await app.find("input[data-testid=dump-file]")).type(join(TESTDATA, name));
  await app.waitForElement(".import-stats");
  await clickButton(app, "Importer les patients", ".modal button");
  await app.waitForText("Import terminé");
  await clickButton(app, "Fermer", ".modal button");
}

// Every stored patient, whole, in id order.
async function everyone(app) {
  const page = await commandValue(app, "list_patients", { query: "", limit: 100, offset: 0 });
  const people = [];
  for (const item of page.items) people.push((await commandValue(app, "get_patient", { id: item.id })).patient);
  return people.sort((a, b) => a.id - b.id);
}

// The doctor's correction, through the patient command the form sends.
async function edit(app, patient, changes) {
  const input = { ...patient, ...changes };
  for (const key of ["id", "createdAt", "updatedAt", "legacyId"]) delete input[key];
  await commandValue(app, "update_patient", { id: patient.id, input });
}

describe("two programs in use side by side", () => {
  let app;
  beforeEach(async () => {
    app = await startApp();
    await rendered(app);
    await protectWithPin(app, "482915");
    await clickButton(app, "Patients", ".sidebar button");
  });
  afterEach(async () => {
    await app?.quit();
  });

  test("keeps the doctor's corrections and one record for a person entered twice", async () => {
    await importThroughTheDialog(app, "two_way_v1.sql");
    const byLegacyId = Object.fromEntries((await everyone(app)).map((p) => [p.legacyId, p]));
    await edit(app, byLegacyId["1"], { phone: "01 11 11 11 12", allergies: "Pénicilline", notes: "Suivi tensionnel" });
    await edit(app, byLegacyId["2"], { email: "luc.bernard@exemple.fr", address: "Route de Lyon, bât. C (69003)" });
    await edit(app, byLegacyId["3"], { lastName: "Durand-Moreau" });
    await edit(app, byLegacyId["4"], { birthDate: "1990-06-16" });
    await commandValue(app, "create_patient", {
      input: { firstName: "Mohamed", lastName: "Benali", birthDate: "1975-02-03", phone: "06 12 34 56 78", allergies: "Aspirine" },
    });
    await commandValue(app, "create_patient", { input: { firstName: "Hélène", lastName: "Géraud", birthDate: "1968-08-08" } });

    // What the dialog's preview is told before anything is written.
    const preview = await commandValue(app, "preview_patients_sql", { sql: readFileSync(join(TESTDATA, "two_way_v2.sql"), "utf8") });
    assert.deepEqual(
      [preview.newCount, preview.updateCount, preview.keptEdits, preview.conflicts, preview.linkedByIdentity],
      [0, 6, 3, 1, 2],
    );
    for (const note of [
      "Jeanne Martin : le téléphone corrigé dans Velmora est gardé.",
      "Luc Bernard : l'adresse a changé dans les deux logiciels ; celle de Velmora est gardée.",
      "Claire Durand-Moreau : le nom corrigé dans Velmora est gardé.",
      "Élodie Lefèvre : la date de naissance corrigée dans Velmora est gardée.",
      "Mohammed Benali (ancien logiciel) est rattaché à la fiche Mohamed Benali créée dans Velmora.",
      "Helene Geraud (ancien logiciel) est rattaché à la fiche Hélène Géraud créée dans Velmora.",
    ]) {
      assert.ok(preview.notes.includes(note), `${note} missing from:\n${preview.notes.join("\n")}`);
    }

    await importThroughTheDialog(app, "two_way_v2.sql");
    const fields = (p) => [p.legacyId, p.clinicalRecord, p.firstName, p.lastName, p.birthDate, p.phone, p.email, p.address, p.allergies];
    const after = await everyone(app);
    assert.deepEqual(after.map(fields), [
      ["1", "D-001", "Jeanne", "Martin", "1950-01-02", "01 11 11 11 12", "jeanne.martin@exemple.fr", "14 rue de la Roquette (75011)", "Pénicilline"],
      ["2", "D-002", "Luc", "Bernard", "1961-07-14", "02 22 22 22 99", "luc.bernard@exemple.fr", "Route de Lyon, bât. C (69003)", null],
      ["3", "D-003", "Claire", "Durand-Moreau", "1982-04-04", "03 33 33 33 33", "c.durand@exemple.fr", "5 place Bellecour (69002)", null],
      ["4", "D-004", "Élodie", "Lefèvre", "1990-06-16", "04 44 44 44 44", null, "Rue B", null],
      ["5", "D-005", "Mohamed", "Benali", "1975-02-03", "06 12 34 56 78", null, null, "Aspirine"],
      ["6", "D-006", "Hélène", "Géraud", "1968-08-08", null, null, null, null],
    ]);
    assert.equal(after[0].notes, "Suivi tensionnel");

    await importThroughTheDialog(app, "two_way_v2.sql");
    assert.deepEqual(await everyone(app), after);
  });

  test("keeps each of two renumbered homonyms on her own record", async () => {
    await importThroughTheDialog(app, "homonym_v1.sql");
    const older = (await everyone(app)).find((p) => p.birthDate === "1950-03-01");
    await edit(app, older, { allergies: "Pénicilline", notes: "Insuffisance rénale : adapter les doses" });
    await importThroughTheDialog(app, "homonym_v2.sql");
    assert.deepEqual(
      (await everyone(app)).map((p) => [p.id === older.id, p.legacyId, p.clinicalRecord, p.birthDate, p.phone, p.address, p.allergies, p.notes]),
      [
        [true, "2", "D-1", "1950-03-01", "01 50 50 50 50", "1 rue des Lilas", "Pénicilline", "Insuffisance rénale : adapter les doses"],
        [false, "1", "D-2", "1985-09-09", "06 85 85 85 85", "9 avenue Foch", null, null],
      ],
    );
  });
});
