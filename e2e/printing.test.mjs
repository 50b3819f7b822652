// The printing journeys through the real application, started under an
// English system language: the web view reads and shows French all the same
// (navigator.language, a birth date typed day first); the page hears from the
// host once each PDF is complete; a 40-line prescription and a certificate with
// long notes print to A4 and to A5 PDFs whose every page keeps the sheet's
// margins above and below its text, with no item split across two pages, while
// a short one stays on one page with its footer at the bottom. Every page of
// a long one ends with the document's number, the patient and "Page n / N",
// and only the first carries the letterhead; text without spaces wraps inside
// the sheet, which prints at the paper's scale; the letterhead's phone number
// never breaks inside.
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
      left: Number(w[1]),
      right: Number(w[3]),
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

/** The text of each page's mark, "ORD-… · Sonia Mansour" then "Page n / N", as the words that follow "Page". */
function assertPageMarks(pages, number) {
  pages.forEach((page, index) => {
    const words = page.words.map((w) => w.text);
    const at = words.lastIndexOf("Page");
    assert.ok(at > 0, `page ${index + 1} has no page number`);
    assert.deepEqual(words.slice(at, at + 4), ["Page", String(index + 1), "/", String(pages.length)], `page ${index + 1}'s number`);
    // pdftotext may read the mark's hyphens as word breaks.
    const before = words.slice(0, at).join("").replace(/[-\u2010\u2011]/g, "");
    assert.ok(before.includes(number.replace(/-/g, "")), `page ${index + 1} does not give the document's number`);
    assert.ok(before.includes("SoniaMansour"), `page ${index + 1} does not give the patient's name`);
    // The letterhead's specialty, on page 1 only.
    const headed = words.includes("Médecine");
    assert.equal(headed, index === 0, `page ${index + 1} ${headed ? "repeats" : "lacks"} the letterhead`);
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
    await app.waitFor(async () => (await birth.property("value")) === "05/03/1980", { what: "the birth date 05/03/1980" });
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

  async function savePrescription(paper, count, over = {}) {
    const detail = await commandValue(app, "save_prescription", {
      input: {
        patientId,
        date: today,
        diagnosis: "Contrôle",
        notes: null,
        status: "final",
        doctorSnapshot: JSON.stringify({ doctorName: "Dr Karim Haddad", specialty: "Médecine générale", paperSize: paper }),
        items: items(count),
        ...over,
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
      assertPageMarks(pages, number);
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
      assertPageMarks(pages, number);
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
        assertPageMarks(pages, number);
        const { bottom } = textMargins(pages[0]);
        assert.ok(bottom <= MARGINS[paper].bottom + 2, `the footer ends ${bottom.toFixed(1)} mm from the bottom`);
      });
    }
  }

  test("text without spaces wraps inside the sheet, which prints at the paper's scale", async () => {
    const long = { ...items(1)[0], medicationName: "M".repeat(300), instructions: "_".repeat(200) };
    const number = await savePrescription("A4", 0, {
      diagnosis: "_".repeat(160),
      notes: "N".repeat(400),
      doctorSnapshot: JSON.stringify({ doctorName: "Dr Karim Haddad", specialty: "Médecine générale", paperSize: "A4", license: "L".repeat(120) }),
      items: [long],
    });
    const pages = pdfPages(await printFromList(number));
    for (const [index, page] of pages.entries()) {
      // The sheet's sides, 16 mm each on A4: a sheet shrunk to fit would start nearer the edge.
      const left = Math.min(...page.words.map((w) => w.left)) / MM;
      const right = (page.width - Math.max(...page.words.map((w) => w.right))) / MM;
      assert.ok(Math.abs(left - 16) <= 1, `page ${index + 1}: text ${left.toFixed(1)} mm from the left edge`);
      assert.ok(right >= 15, `page ${index + 1}: text ${right.toFixed(1)} mm from the right edge`);
    }
    // The doctor's name and the date keep apart, at their own sizes.
    const words = pages[0].words;
    const name = words.find((w) => w.text === "Haddad");
    const number_ = words.find((w) => w.text === number);
    assert.ok(name.right < number_.left, "the doctor's name runs into the document's number");
  });

  test("an item longer than a whole page prints every word of it", async () => {
    const words = Array.from({ length: 1500 }, (_, i) => `Mot${String(i + 1).padStart(4, "0")}`);
    const number = await savePrescription("A5", 0, { items: [{ ...items(1)[0], instructions: words.join(" ") }] });
    const pages = pdfPages(await printFromList(number));
    const missing = words.filter((word) => pagesWith(pages, word).length !== 1);
    assert.deepEqual(missing, [], `${missing.length} words of the item not printed once`);
    // A word cut off by its page's edge is still in the file, below the margin.
    assertMargins(pages, "A5");
  });

  test("on A5 each item of the letterhead's contact line stays on one line", async () => {
    // Addresses of growing length bring the phone number to the end of the line one way or another.
    for (let extra = 0; extra < 24; extra += 3) {
      const address = `12 rue de la République${"x".repeat(extra)}, 69002 Lyon`;
      const number = await savePrescription("A5", 1, {
        doctorSnapshot: JSON.stringify({ doctorName: "Dr Karim Haddad", paperSize: "A5", address, phone: "04 78 61 39 57", email: "cabinet.haddad@exemple.fr" }),
      });
      const words = pdfPages(await printFromList(number))[0].words;
      const phone = ["04", "78", "61", "39", "57"].map((digits) => words.find((w) => w.text === digits));
      assert.ok(phone.every((w) => w), `address of ${address.length}: the phone is missing`);
      assert.equal(new Set(phone.map((w) => Math.round(w.top))).size, 1, `address of ${address.length}: the phone breaks inside`);
    }
  });
});
