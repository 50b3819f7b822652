// What a French user types, key by key, in the real window: a price with
// thousands spaces (plain, no-break and narrow no-break) is read whole, a key
// the price field cannot take is refused with a word; a birth date left half
// typed stops the save with the field's name instead of saving the patient
// without it.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { startApp } from "./driver.mjs";
import { clickButton, commandValue, fieldByLabel, protectWithPin, rendered, textOf, waitForTextOf } from "./screen.mjs";

const PIN = "730418";

describe("typing prices and dates as a French user does", () => {
  let app;
  before(async () => {
    app = await startApp();
    await rendered(app);
    await protectWithPin(app, PIN);
  });
  after(() => app?.quit());

  test("a price with thousands spaces is read whole, and a refused key says why", async () => {
    await clickButton(app, "Médicaments", ".sidebar button");
    await clickButton(app, "Ajouter un médicament", ".page-header-actions button");
    await waitForTextOf(app, ".modal .modal-title", "Ajouter un médicament");
    await (await fieldByLabel(app, "Nom commercial / présentation", ".modal")).type("SIROP MAISON");

    const price = await fieldByLabel(app, "Prix public (DT)", ".modal");
    assert.equal(await price.property("value"), "");
    await price.type("1 234,5");
    assert.equal(await price.property("value"), "1 234,5");
    await price.type("x");
    assert.equal(await price.property("value"), "1 234,5");
    assert.equal(await textOf(app, ".modal .field-refusal"), "Saisissez un montant en chiffres, par exemple 1 234,5.");

    const refPrice = await fieldByLabel(app, "Tarif de référence (DT)", ".modal");
    await refPrice.type("12\u00a0500");
    assert.equal(await refPrice.property("value"), "12\u00a0500");
    await refPrice.clear();
    await refPrice.type("2\u202f000,25");
    assert.equal(await refPrice.property("value"), "2\u202f000,25");

    await clickButton(app, "Ajouter", ".modal-footer button");
    await app.waitForText("Médicament ajouté à votre base.");
    const { items } = await commandValue(app, "list_medications", { query: "SIROP MAISON", category: "", limit: 5, offset: 0 });
    assert.deepEqual(
      items.map((m) => [m.name, m.price, m.refPrice]),
      [["SIROP MAISON", 1234.5, 2000.25]],
    );
  });

  test("a birth date left half typed stops the save with the date's name", async () => {
    await clickButton(app, "Patients", ".sidebar button");
    await clickButton(app, "Nouveau patient", ".page-header-actions button");
    await waitForTextOf(app, ".modal .modal-title", "Nouveau patient");
    await (await fieldByLabel(app, "Prénom", ".modal")).type("Amel");
    await (await fieldByLabel(app, "Nom", ".modal")).type("Ben Salah");
    const birth = await fieldByLabel(app, "Date de naissance", ".modal");
    await birth.type("1204");
    assert.equal(await birth.property("value"), "12/04");

    await clickButton(app, "Créer le patient", ".modal-footer button");
    await waitForTextOf(app, ".modal .form-error", "La date « Date de naissance » est incomplète : saisissez le jour, le mois et l'année.");
    const { total } = await commandValue(app, "list_patients", { query: "", limit: 5, offset: 0 });
    assert.equal(total, 0);
  });
});
