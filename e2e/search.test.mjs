// Finding a patient as the doctor types, in the real window: lower case,
// without accents, and the family name first, as charts write it, all find
// the patient; a word that the patient lacks finds no one.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { startApp } from "./driver.mjs";
import { clickButton, commandValue, protectWithPin, rendered, typeInto, waitForTextOf } from "./screen.mjs";

const PIN = "730418";

/** The names in the patients list's rows, in their order. */
function listedNames(app) {
  return app.execute(`return [...document.querySelectorAll("tbody tr")].map((r) => r.textContent);`);
}

describe("finding a patient without regard to case, accents or word order", () => {
  let app;
  before(async () => {
    app = await startApp();
    await rendered(app);
    await protectWithPin(app, PIN);
    await commandValue(app, "create_patient", { input: { firstName: "Élodie", lastName: "Lefèvre" } });
    await commandValue(app, "create_patient", { input: { firstName: "Hugo", lastName: "Bernard" } });
    await commandValue(app, "create_patient", { input: { firstName: "Amel", lastName: "Cœur" } });
  });
  after(() => app?.quit());

  test("the patients list finds each name however it is typed", async () => {
    await clickButton(app, "Patients", ".sidebar button");
    await waitForTextOf(app, ".page-header h1", "Vos patients");
    const search = await app.waitForElement('input[placeholder^="Rechercher par nom"]');
    for (const [typed, name] of [
      ["elodie lefevre", "Élodie Lefèvre"],
      ["LEFÈVRE", "Élodie Lefèvre"],
      ["bernard hugo", "Hugo Bernard"],
      ["coeur", "Amel Cœur"],
    ]) {
      await typeInto(search, typed);
      await app.waitFor(
        async () => {
          const rows = await listedNames(app);
          return rows.length === 1 && rows[0].includes(name);
        },
        { what: `${JSON.stringify(typed)} to list ${name} alone` },
      );
    }
    await typeInto(search, "elodie bernard");
    await app.waitForText("Aucun patient trouvé");
    assert.deepEqual(await listedNames(app), []);
  });
});
