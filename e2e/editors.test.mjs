// The editors journey through the real application: two new prescriptions in
// a row, for two patients, from the sidebar's "Nouvelle ordonnance", are two
// stored prescriptions with two numbers, the first left as it was; and a
// catalogue code typed with Enter at once (as a barcode scanner does) in the
// medication picker adds that medication, not an entry of the earlier list.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { KEYS, startApp } from "./driver.mjs";
import { addFreeLine, choosePatient, clickButton, commandValue, lineNames, protectWithPin, rendered, textOf, waitForTextOf } from "./screen.mjs";

const PIN = "582047";
const FIRST = { firstName: "Amel", lastName: "Ben Salah" };
const SECOND = { firstName: "Sami", lastName: "Trabelsi" };
const nameOf = (p) => `${p.firstName} ${p.lastName}`;

/** Types `text` and Enter in one go into the medication picker, after its suggestions have shown. */
async function typeWithEnterAtOnce(app, text) {
  const search = await app.waitForElement(".med-picker-input input");
  await search.click();
  await app.waitForElement(".med-picker-list .med-option");
  await search.type(text + KEYS.enter);
}

describe("the editors of a busy morning", () => {
  let app;
  const year = new Date().getFullYear();
  before(async () => {
    app = await startApp();
    await rendered(app);
    await protectWithPin(app, PIN);
    for (const patient of [FIRST, SECOND]) await commandValue(app, "create_patient", { input: patient });
  });
  after(() => app?.quit());

  test("two new prescriptions in a row for two patients are two stored prescriptions, the first unchanged", async () => {
    await clickButton(app, "Nouvelle ordonnance", ".sidebar button");
    await waitForTextOf(app, ".page-header h1", "Composer l'ordonnance");
    await choosePatient(app, FIRST);
    await addFreeLine(app, "Sirop maison");
    assert.deepEqual(await lineNames(app), ["Sirop maison"]);
    await clickButton(app, "Enregistrer", ".page-header-actions button");
    await waitForTextOf(app, ".page-header h1", `ORD-${year}-0001`);
    assert.equal(await textOf(app, ".page-header .eyebrow"), "Modifier une ordonnance");

    await clickButton(app, "Nouvelle ordonnance", ".sidebar button");
    await waitForTextOf(app, ".page-header h1", "Composer l'ordonnance");
    assert.equal(await textOf(app, ".page-header .eyebrow"), "Nouvelle ordonnance");
    assert.deepEqual(await lineNames(app), []);
    await choosePatient(app, SECOND);
    await addFreeLine(app, "Tisane du soir");
    await clickButton(app, "Enregistrer", ".page-header-actions button");
    await waitForTextOf(app, ".page-header h1", `ORD-${year}-0002`);

    const stored = await commandValue(app, "list_prescriptions", { query: "", status: "", limit: 20, offset: 0 });
    assert.equal(stored.total, 2);
    const byNumber = Object.fromEntries(stored.items.map((p) => [p.number, p]));
    assert.equal(byNumber[`ORD-${year}-0001`]?.patientName, nameOf(FIRST));
    assert.equal(byNumber[`ORD-${year}-0002`]?.patientName, nameOf(SECOND));
    const first = await commandValue(app, "get_prescription", { id: byNumber[`ORD-${year}-0001`].id });
    assert.deepEqual(
      first.items.map((i) => i.medicationName),
      ["Sirop maison"],
    );
  });

  test("a catalogue code typed with Enter at once adds that medication", async () => {
    // A code that names one medication only, so that its answer has one entry.
    const catalogue = await commandValue(app, "list_medications", { query: "", category: "", limit: 50, offset: 0 });
    let scanned = null;
    // The first suggestion is left aside: it is what a wrong Enter would add.
    for (const medication of catalogue.items.slice(1)) {
      if (!medication.code) continue;
      const found = await commandValue(app, "list_medications", { query: medication.code, category: "", limit: 18, offset: 0 });
      if (found.total === 1) {
        scanned = medication;
        break;
      }
    }
    assert.ok(scanned, "no catalogue code names a single medication");

    await clickButton(app, "Nouvelle ordonnance", ".sidebar button");
    await waitForTextOf(app, ".page-header h1", "Composer l'ordonnance");
    await typeWithEnterAtOnce(app, scanned.code);
    await app.waitFor(async () => (await lineNames(app)).length > 0, { what: "a line from the scanned code" });
    assert.deepEqual(await lineNames(app), [scanned.name]);
    assert.equal(await app.execute("return document.querySelector('.med-picker-menu') === null"), true);
    assert.equal(await app.execute("return document.querySelector('.med-picker-input input').value;"), "");

    // Enter again on the emptied box, menu closed, adds nothing more.
    const search = await app.find(".med-picker-input input");
    await search.type(KEYS.enter);
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.deepEqual(await lineNames(app), [scanned.name]);
  });
});
