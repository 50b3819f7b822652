// The documents journey through the real application: first use, a patient
// created from the patients page, a final prescription with a catalogue
// medication (numbered, then printed to an A4 PDF), a rest certificate, and
// the dashboard's counts afterwards.
import assert from "node:assert/strict";
import { existsSync, readFileSync, rmSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { startApp } from "./driver.mjs";
import { clickButton, fieldByLabel, protectWithPin, rendered, textOf, typeInto, waitForTextOf } from "./screen.mjs";

const GOOD_PIN = "482915";
const FIRST_NAME = "Yasmine";
const LAST_NAME = "Trabelsi";
const PATIENT = `${FIRST_NAME} ${LAST_NAME}`;
// A word that names a few catalogue medications only.
const MEDICATION_SEARCH = "ABAMOMED";

/** The value shown on the dashboard tile labelled `label`. */
function statValue(app, label) {
  return app.execute(
    `for (const card of document.querySelectorAll(".stat-card")) {
       if (card.querySelector(".stat-label")?.textContent.trim() === arguments[0]) return card.querySelector(".stat-value").textContent.trim();
     }
     return null;`,
    label,
  );
}

// The page sizes of a PDF, in points, as cairo writes them.
function pageSizes(pdf) {
  return [...pdf.toString("latin1").matchAll(/\/MediaBox \[\s*0 0 ([\d.]+) ([\d.]+)\s*\]/g)].map((m) => [
    Math.round(Number(m[1])),
    Math.round(Number(m[2])),
  ]);
}

describe("a first day at the practice", () => {
  let app;
  const year = new Date().getFullYear();
  before(async () => {
    app = await startApp();
    await rendered(app);
  });
  after(() => app?.quit());

  test("chooses a PIN, then the frame opens on the dashboard", async () => {
    await protectWithPin(app, GOOD_PIN);
    assert.equal(await textOf(app, ".nav-item-active"), "Tableau de bord");
  });

  test("creates a patient from the patients page and opens the patient's page", async () => {
    await clickButton(app, "Patients", ".sidebar button");
    await app.waitForText("Vos patients");
    await clickButton(app, "Nouveau patient", ".page-header-actions button");
    await waitForTextOf(app, ".modal .modal-title", "Nouveau patient");

    await typeInto(await fieldByLabel(app, "Prénom", ".modal"), FIRST_NAME);
    await typeInto(await fieldByLabel(app, "Nom", ".modal"), LAST_NAME);
    await clickButton(app, "Créer le patient", ".modal button");

    await waitForTextOf(app, ".patient-hero h1", PATIENT);
    await app.waitFor(() => app.execute("return document.querySelector('.modal') === null"), { what: "the dialog to close" });
    await app.waitForText("Patient ajouté avec succès.");
  });

  test("writes a final prescription with a catalogue medication and numbers it for the year", async () => {
    await clickButton(app, "Nouvelle ordonnance", ".patient-hero button");
    await waitForTextOf(app, ".page-header h1", "Composer l'ordonnance");
    await app.waitFor(async () => (await textOf(app, ".editor-subtitle"))?.includes(PATIENT), {
      what: "the patient to be preselected",
    });

    const search = await app.waitForElement(".med-picker-input input");
    await typeInto(search, MEDICATION_SEARCH);
    // The first answer may still be the suggestions, and the search's own
    // replaces the list, maybe between finding an option and clicking it:
    // the option is found, read and clicked again until the click lands.
    const medication = await app.waitFor(
      async () => {
        const el = await app.execute(
          `for (const o of document.querySelectorAll(".med-picker-list .med-option")) {
             if (o.querySelector("strong").textContent.startsWith(arguments[0])) return o;
           }
           return null;`,
          MEDICATION_SEARCH,
        );
        if (!el) return null;
        const option = app.elementOf(el);
        const name = (await app.execute("return arguments[0].querySelector('strong').textContent;", option)).trim();
        await option.click();
        return name;
      },
      { what: "a catalogue medication in the picker, clicked" },
    );

    await waitForTextOf(app, ".editor-item .editor-item-title strong", medication);
    assert.notEqual(await textOf(app, ".editor-item .editor-item-title small"), "Médicament libre");
    assert.equal(await app.execute("return document.querySelector('.med-picker-menu') === null"), true);
    await typeInto(await fieldByLabel(app, "Posologie", ".editor-item"), "1 comprimé matin et soir");

    await clickButton(app, "Enregistrer", ".page-header-actions button");
    const number = `ORD-${year}-0001`;
    await waitForTextOf(app, ".page-header h1", number);
    await app.waitForText(`Ordonnance ${number} enregistrée.`);
    await waitForTextOf(app, ".editor-subtitle .badge", "Finalisée");
    // A final prescription is no draft any more.
    assert.equal(await app.execute("return [...document.querySelectorAll('.page-header-actions button')].some((b) => b.textContent.trim() === 'Brouillon')"), false);
  });

  test("prints the prescription to an A4 PDF without numbering it again", async () => {
    const pdfPath = join(app.dataHome, "velmora-print.pdf");
    assert.equal(existsSync(pdfPath), false);
    await app.waitFor(() => app.execute("return [...document.querySelectorAll('.page-header-actions button')].find((b) => b.textContent.trim() === 'Imprimer')?.disabled === false"), {
      what: "the print button to be enabled",
    });
    await clickButton(app, "Imprimer", ".page-header-actions button");

    // The file may be seen while it is still being written: wait for its end.
    const pdf = await app.waitFor(
      () => {
        if (!existsSync(pdfPath)) return null;
        const bytes = readFileSync(pdfPath);
        return bytes.toString("latin1").trimEnd().endsWith("%%EOF") && bytes;
      },
      { what: "the PDF", timeout: 30000 },
    );
    assert.equal(pdf.subarray(0, 5).toString(), "%PDF-");
    const sizes = pageSizes(pdf);
    assert.ok(sizes.length >= 1, "no page in the PDF");
    for (const size of sizes) assert.deepEqual(size, [595, 842]);
    rmSync(pdfPath);

    assert.equal(await textOf(app, ".page-header h1"), `ORD-${year}-0001`);
  });

  test("writes a rest certificate for the patient and numbers it for the year", async () => {
    await clickButton(app, "Patients", ".sidebar button");
    const row = await app.waitFor(
      async () => {
        const el = await app.execute(
          `for (const r of document.querySelectorAll("tr.clickable-row")) {
             if (r.querySelector(".person-cell strong")?.textContent.trim() === arguments[0]) return r.querySelector(".person-cell strong");
           }
           return null;`,
          PATIENT,
        );
        return el ? app.elementOf(el) : null;
      },
      { what: "the patient's row" },
    );
    await row.click();
    await waitForTextOf(app, ".patient-hero h1", PATIENT);
    await clickButton(app, "Nouveau certificat", ".patient-hero button");

    await waitForTextOf(app, ".page-header h1", "Rédiger le certificat");
    await app.waitFor(async () => (await textOf(app, ".editor-subtitle"))?.includes(PATIENT), {
      what: "the patient to be preselected",
    });
    const rest = await app.waitFor(
      async () => {
        const el = await app.execute(
          `return [...document.querySelectorAll(".cert-kind-picker [role=radio]")].find((b) => b.querySelector("strong")?.textContent.trim() === "Repos") ?? null;`,
        );
        return el ? app.elementOf(el) : null;
      },
      { what: "the rest option" },
    );
    await rest.click();
    await app.waitFor(async () => (await rest.attribute("aria-checked")) === "true", { what: "the rest option to be chosen" });
    assert.ok((await textOf(app, ".editor-subtitle")).includes("Certificat de repos"));
    await typeInto(await fieldByLabel(app, "Motif / constatations", ".editor-form"), "Syndrome grippal fébrile");

    await clickButton(app, "Enregistrer", ".page-header-actions button");
    const number = `CERT-${year}-0001`;
    await waitForTextOf(app, ".page-header h1", number);
    await app.waitForText(`Certificat ${number} enregistré.`);
  });

  test("the dashboard counts one patient, one prescription and one certificate", async () => {
    await clickButton(app, "Tableau de bord", ".sidebar button");
    await waitForTextOf(app, ".nav-item-active", "Tableau de bord");
    await app.waitFor(
      async () => (await statValue(app, "Patients")) === "1" && (await statValue(app, "Ordonnances")) === "1",
      { what: "the dashboard's counts" },
    );
    assert.equal(await statValue(app, "Certificats"), "1");
  });
});
