// The printing journeys through the real application, started under an
// English system language: the web view reads and shows French all the same
// (navigator.language, a birth date typed day first); the page hears from the
// host once each PDF is complete; a 40-line prescription and a certificate with
// long notes print to A4 and to A5 PDFs whose every page keeps the sheet's
// margins above and below its text, with no item split across two pages, while
// a short one stays on one page with its footer at the bottom.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, readFileSync, rmSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { startApp } from "./driver.mjs";
import { clickButton, clickPrintOnRow, commandValue, fieldByLabel, printEnded, protectWithPin, rendered, textOf } from "./screen.mjs";

const GOOD_PIN = "482915";
const MM = 72 / 25.4; // points per millimetre
// The sheet's top and bottom padding, which every page keeps.
const MARGINS = {
  A4: { size: [595, 842], top: 14, bottom: 11 },
  A5: { size: [420, 595], top: 10, bottom: 8 },
};
// pdftotext's word boxes span the font's whole ascent and descent: on the
// 15 pt letterhead they stand 1.7 mm above the line's own box.
const TOLERANCE_MM = 2;

/**
 * The pages of a PDF as pdftotext reads them: each page's size in points and
 * its words with their boxes (y grows downwards).
 */
function pdfPages(file) {
  const html = execFileSync("pdftotext", ["-bbox", file, "-"], { encoding: "utf8" });
  return [...html.matchAll(/<page width="([\d.]+)" height="([\d.]+)">([\s\S]*?)<\/page>/g)].map((page) => ({
    width: Number(page[1]),
    height: Number(page[2]),
    words: [...page[3].matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g)].map((w) => ({
      top: Number(w[2]),
      bottom: Number(w[4]),
      text: w[5],
    })),
  }));
}

/** Millimetres from the paper's top to the first text, and from the last text to the paper's bottom. */
function textMargins(page) {
  const top = Math.min(...page.words.map((w) => w.top));
  const bottom = Math.max(...page.words.map((w) => w.bottom));
  return { top: top / MM, bottom: (page.height - bottom) / MM };
}

function assertMargins(pages, paper) {
  const expected = MARGINS[paper];
  pages.forEach((page, index) => {
    assert.deepEqual([Math.round(page.width), Math.round(page.height)], expected.size, `page ${index + 1}'s size`);
    assert.ok(page.words.length > 0, `page ${index + 1} is blank`);
    const margins = textMargins(page);
    assert.ok(margins.top >= expected.top - TOLERANCE_MM, `page ${index + 1}: text ${margins.top.toFixed(1)} mm from the top`);
    assert.ok(margins.bottom >= expected.bottom - TOLERANCE_MM, `page ${index + 1}: text ${margins.bottom.toFixed(1)} mm from the bottom`);
  });
}

function items(count) {
  return Array.from({ length: count }, (_, i) => {
    const n = String(i + 1).padStart(2, "0");
    return {
      medicationName: `MEDICAMENT${n} 500 mg`,
      dci: `dci${n}`,
      dosage: "1 comprimé",
      posology: `POSOLOGIE${n} matin et soir`,
      duration: "10 jours",
      quantity: "2 boîtes",
      instructions: `Consigne${n} : à prendre au milieu du repas.`,
    };
  });
}

describe("printing under an English system language", () => {
  let app;
  let patientId;
  const today = new Date().toISOString().slice(0, 10);

  before(async () => {
    app = await startApp({ env: { LANGUAGE: "en_US:en", LANG: "en_US.UTF-8", LC_ALL: "" } });
    await rendered(app);
    await protectWithPin(app, GOOD_PIN);
  });
  after(() => app?.quit());

  test("the web view's language is French", async () => {
    assert.equal(await app.execute("return navigator.language"), "fr-FR");
    assert.equal(await app.execute("return navigator.languages[0]"), "fr-FR");
    assert.equal(await app.execute("return new Intl.DateTimeFormat().resolvedOptions().locale"), "fr-FR");
  });

  test("a birth date is typed day first in the patient form", async () => {
    await clickButton(app, "Patients", ".sidebar button");
    await app.waitForText("Vos patients");
    await clickButton(app, "Nouveau patient", ".page-header-actions button");
    await (await fieldByLabel(app, "Prénom", ".modal")).type("Sonia");
    await (await fieldByLabel(app, "Nom", ".modal")).type("Mansour");
    const birth = await fieldByLabel(app, "Date de naissance", ".modal");
    await birth.click();
    // Typed in the order the field shows, jj/mm/aaaa: a month-first field
    // would read 1980-05-03.
    await birth.type("05/03/1980");
    await app.waitFor(async () => (await birth.property("value")) === "1980-03-05", { what: "the birth date 1980-03-05" });
    await clickButton(app, "Créer le patient", ".modal button");
    await app.waitFor(async () => (await textOf(app, ".patient-hero h1")) === "Sonia Mansour", { what: "the patient's page" });
    const page = await commandValue(app, "list_patients", { query: "Mansour", limit: 10, offset: 0 });
    assert.equal(page.items.length, 1);
    patientId = page.items[0].id;
    const patient = await commandValue(app, "get_patient", { id: patientId });
    assert.equal(patient.patient.birthDate, "1980-03-05");
  });

  /**
   * Prints the document `number` from its list (`listPage`, the sidebar's
   * entry); answers the PDF's path once the page heard printing ended.
   */
  async function printFromList(number, listPage = "Ordonnances") {
    const pdfPath = join(app.dataHome, "velmora-print.pdf");
    rmSync(pdfPath, { force: true });
    await clickButton(app, "Tableau de bord", ".sidebar button");
    await clickButton(app, listPage, ".sidebar button");
    await clickPrintOnRow(app, number);
    await printEnded(app);
    // Heard only once the file is whole.
    assert.ok(existsSync(pdfPath), "no PDF when printing ended");
    assert.ok(readFileSync(pdfPath).toString("latin1").trimEnd().endsWith("%%EOF"), "a PDF cut short");
    return pdfPath;
  }

  async function savePrescription(paper, count) {
    const detail = await commandValue(app, "save_prescription", {
      input: {
        patientId,
        date: today,
        diagnosis: "Contrôle",
        notes: null,
        status: "final",
        doctorSnapshot: JSON.stringify({ doctorName: "Dr Karim Haddad", specialty: "Médecine générale", paperSize: paper }),
        items: items(count),
      },
    });
    return detail.prescription.number;
  }

  /** A certificate of presence whose notes run to `lines` lines. */
  async function saveCertificate(paper, lines) {
    const notes = Array.from({ length: lines }, (_, i) => `Observation${String(i + 1).padStart(2, "0")} : examen clinique sans particularité.`);
    const detail = await commandValue(app, "save_certificate", {
      input: {
        patientId,
        kind: "presence",
        date: today,
        reason: "Consultation",
        notes: notes.join("\n"),
        doctorSnapshot: JSON.stringify({ doctorName: "Dr Karim Haddad", specialty: "Médecine générale", paperSize: paper }),
      },
    });
    return detail.certificate.number;
  }

  /** The indexes of the pages that show the word `token`. */
  function pagesWith(pages, token) {
    return pages.map((p, index) => (p.words.some((w) => w.text === token) ? index : -1)).filter((x) => x >= 0);
  }

  test("the page hears printing ended once the PDF is whole", async () => {
    const number = await savePrescription("A5", 2);
    const pages = pdfPages(await printFromList(number));
    assert.ok(pages.length >= 1);
    for (const page of pages) assert.deepEqual([Math.round(page.width), Math.round(page.height)], MARGINS.A5.size);
    assert.ok(pages[0].words.some((w) => w.text === number));
  });

  // 40 items and 70 lines of notes each run past one page, A4 as A5.
  for (const paper of ["A4", "A5"]) {
    test(`a 40-line prescription on ${paper} keeps the margins on every page and splits no item`, async () => {
      const number = await savePrescription(paper, 40);
      const pages = pdfPages(await printFromList(number));
      assert.ok(pages.length >= 2, `${pages.length} page(s)`);
      assertMargins(pages, paper);
      for (let i = 1; i <= 40; i++) {
        const n = String(i).padStart(2, "0");
        const name = pagesWith(pages, `MEDICAMENT${n}`);
        assert.equal(name.length, 1, `item ${n} printed ${name.length} times`);
        assert.deepEqual(pagesWith(pages, `POSOLOGIE${n}`), name, `item ${n} split across pages`);
        assert.deepEqual(pagesWith(pages, `Consigne${n}`), name, `item ${n} split across pages`);
      }
    });

    test(`a certificate with 70 lines of notes on ${paper} keeps the margins on every page`, async () => {
      const number = await saveCertificate(paper, 70);
      const pages = pdfPages(await printFromList(number, "Certificats"));
      assert.ok(pages.length >= 2, `${pages.length} page(s)`);
      assertMargins(pages, paper);
      for (let i = 1; i <= 70; i++) {
        const token = `Observation${String(i).padStart(2, "0")}`;
        assert.equal(pagesWith(pages, token).length, 1, `${token} printed ${pagesWith(pages, token).length} times`);
      }
    });

    // The window's height must not stretch the print: an A5 page is shorter
    // than the test's window.
    for (const [kind, save, listPage] of [
      ["prescription", (p) => savePrescription(p, 2), "Ordonnances"],
      ["certificate", (p) => saveCertificate(p, 2), "Certificats"],
    ]) {
      test(`a short ${kind} on ${paper} stays on one page with its footer at the bottom`, async () => {
        const number = await save(paper);
        const pages = pdfPages(await printFromList(number, listPage));
        assert.equal(pages.length, 1);
        assertMargins(pages, paper);
        const { bottom } = textMargins(pages[0]);
        assert.ok(bottom <= MARGINS[paper].bottom + 2, `the footer ends ${bottom.toFixed(1)} mm from the bottom`);
      });
    }
  }
});
