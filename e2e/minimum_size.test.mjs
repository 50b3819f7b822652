// The window at its minimum size, 1080 × 700, as a small practice screen
// shows it: every action of every list's first row is in view without a
// sideways scroll, or in reach of a scroll down the user can make, and
// a click on it does its work; no column of the document lists passes under
// their pinned actions; the prescriptions list's count pill keeps its one
// line.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { clickButton, commandValue, countPrints, printEnded, startAtMinimumSize } from "./screen.mjs";

const PIN = "916204";
const today = new Date().toISOString().slice(0, 10);

// A long name and diagnosis, as real rows have, so that the tables are at their widest.
const PATIENT = { firstName: "Mohamed Amine", lastName: "Ben Abdallah El Mahdaoui", phone: "+216 20 111 222", email: "m.benabdallah@exemple.tn" };

/**
 * Why the button labelled `label` in the first row of `row` (a CSS selector)
 * is out of the user's reach, or null: no ancestor may hide it sideways, and
 * each one that clips it below must let the user scroll down.
 */
function unreachable(app, row, label) {
  return app.execute(
    `const row = document.querySelector(arguments[0]);
     const button = row && row.querySelector('button[aria-label="' + arguments[1] + '"]');
     if (!button) return "no button";
     for (let e = button.parentElement; e && e !== document.body; e = e.parentElement) e.scrollLeft = 0;
     const b = button.getBoundingClientRect();
     for (let e = button.parentElement; e && e !== document.documentElement; e = e.parentElement) {
       const style = getComputedStyle(e);
       const r = e.getBoundingClientRect();
       const scrolls = (v) => v === "auto" || v === "scroll";
       // Sideways, no scroll is asked of the user: the actions stand in view.
       if (style.overflowX !== "visible" && (b.right > r.right + 0.5 || b.left < r.left - 0.5))
         return "out of sight sideways in " + e.className;
       if (style.overflowY !== "visible" && e !== document.body && (b.bottom > r.bottom + 0.5 || b.top < r.top - 0.5) && !scrolls(style.overflowY))
         return "cut below by " + e.className;
     }
     // The scrolls the user can make bring it into view; there it takes the click.
     button.scrollIntoView({ block: "nearest", inline: "nearest" });
     const shown = button.getBoundingClientRect();
     const x = shown.left + shown.width / 2, y = shown.top + shown.height / 2;
     if (x < 0 || x > window.innerWidth || y < 0 || y > window.innerHeight) return "outside the window";
     if (!button.contains(document.elementFromPoint(x, y))) return "covered";
     return null;`,
    row,
    label,
  );
}

describe("every row action at the minimum window size", () => {
  let app;
  let patientId;

  before(async () => {
    app = await startAtMinimumSize(PIN);
    patientId = (await commandValue(app, "create_patient", { input: PATIENT })).id;
    const item = { medicationName: "AMOXICILLINE 500 mg Gélule Bt 20", dci: "AMOXICILLINE", dosage: "500 mg", posology: "1 gélule 3 fois par jour", duration: "7 jours", quantity: "2 boîtes", instructions: null };
    await commandValue(app, "save_prescription", {
      input: { patientId, date: today, diagnosis: "Angine érythémato-pultacée fébrile", notes: null, status: "final", doctorSnapshot: null, items: Array(5).fill(item) },
    });
    await commandValue(app, "save_certificate", {
      input: { patientId, kind: "repos", date: today, startDate: today, endDate: today, reason: "Syndrome grippal fébrile avec courbatures", notes: null, doctorSnapshot: null },
    });
    await commandValue(app, "create_medication", { input: { code: "900001", name: "SIROP MAISON 125 mg/5 ml Flacon 100 ml", dci: "PARACETAMOL", category: "E", price: 4.5, refPrice: 4, ap: "N" } });
  });
  after(() => app?.quit());

  /** What each kind of action shows once clicked, and how the journey comes back to the list. */
  async function settle(kind) {
    if (kind === "print") {
      await printEnded(app);
    } else if (kind === "dialog") {
      await app.waitForElement(".modal");
      await clickButton(app, "Annuler", ".modal button");
      await app.waitFor(async () => (await app.findAll(".modal")).length === 0, { what: "the dialog to close" });
    } else {
      await app.waitForElement(".back-link");
    }
  }

  const LISTS = [
    { entry: "Ordonnances", row: ".prescriptions-table tbody tr", actions: [["Ouvrir", "page"], ["Imprimer", "print"], ["Dupliquer", "page"], ["Supprimer", "dialog"]] },
    { entry: "Certificats", row: ".certificates-table tbody tr", actions: [["Ouvrir", "page"], ["Imprimer", "print"], ["Dupliquer", "page"], ["Supprimer", "dialog"]] },
    { entry: "Patients", row: ".data-table tbody tr", actions: [["Créer une ordonnance", "page"], ["Modifier la fiche", "dialog"], ["Supprimer le patient", "dialog"]] },
    // Among the catalogue's many rows, a search finds the one the journey added.
    { entry: "Médicaments", row: ".medications-table tbody tr:has(.custom-tag)", search: "SIROP MAISON", actions: [["Modifier", "dialog"], ["Supprimer", "dialog"]] },
  ];

  for (const list of LISTS) {
    test(`each action of the ${list.entry} list is in reach and works`, async () => {
      for (const [label, kind] of list.actions) {
        await clickButton(app, list.entry, ".sidebar button");
        if (list.search) await (await app.waitForElement(".list-toolbar .search-field input")).type(list.search);
        await app.waitForElement(list.row + ' button[aria-label="' + label + '"]');
        assert.equal(await unreachable(app, list.row, label), null, `${list.entry}: ${label}`);
        await countPrints(app);
        const button = await app.find(list.row + ' button[aria-label="' + label + '"]');
        await button.click();
        await settle(kind);
        if (list.search) await (await app.find(".list-toolbar .search-field input")).clear();
      }
    });
  }

  test("each action of the patient page's histories is in reach", async () => {
    await clickButton(app, "Patients", ".sidebar button");
    await (await app.waitForElement(".data-table tbody tr .person-cell strong")).click();
    await app.waitForElement(".certificate-history-card .history-row");
    for (const [card, labels] of [
      [".history-card:not(.certificate-history-card) .history-row", ["Ouvrir l'ordonnance", "Imprimer", "Dupliquer", "Supprimer"]],
      [".certificate-history-card .history-row", ["Ouvrir le certificat", "Imprimer", "Dupliquer", "Supprimer"]],
    ]) {
      for (const label of labels) assert.equal(await unreachable(app, card, label), null, `${card}: ${label}`);
    }
  });

  test("every column of the prescriptions and certificates lists stands beside the pinned actions", async () => {
    for (const [entry, table] of [["Ordonnances", ".prescriptions-table"], ["Certificats", ".certificates-table"]]) {
      await clickButton(app, entry, ".sidebar button");
      await app.waitForElement(`${table} tbody tr td .row-actions`);
      const covered = await app.execute(
        `const table = document.querySelector(arguments[0]);
         const card = table.closest(".table-card");
         const found = [];
         if (table.scrollWidth > card.clientWidth) found.push("the table is " + (table.scrollWidth - card.clientWidth) + " px wider than its card");
         for (const row of table.querySelectorAll("tbody tr")) {
           const cells = [...row.children];
           const actions = cells.pop().getBoundingClientRect().left;
           for (const [i, cell] of cells.entries()) {
             const right = cell.getBoundingClientRect().right;
             if (right > actions + 0.5) found.push(table.querySelectorAll("thead th")[i].textContent + " under the actions by " + Math.round(right - actions) + " px");
           }
         }
         return found;`,
        table,
      );
      assert.deepEqual(covered, [], entry);
    }
  });

  test("the count pill keeps its one line", async () => {
    await clickButton(app, "Ordonnances", ".sidebar button");
    const pill = await app.waitForElement(".prescriptions-table .count-pill");
    assert.equal(await pill.text(), "5 médicaments");
    const { height } = await pill.rect();
    assert.ok(height <= 24, `the pill is ${height} px high`);
  });
});
