// The legacy import as a doctor meets it again after the legacy program gave
// a deleted patient's id to someone else: the preview says so before anything
// is written, and the patient who held the id keeps his record.
import assert from "node:assert/strict";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, describe, test } from "node:test";

import { startApp } from "./driver.mjs";
import { clickButton, protectWithPin, rendered } from "./screen.mjs";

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
