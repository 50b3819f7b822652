// Printing through the print dialog, as the release build does, twice in a
// row: the test build runs the same dialog and answers it as a user would
// ("Imprimer" into the test's folder, or "Annuler"). After each print the
// window still answers (a script, a navigation, the next print), the dialog
// proposed a file named after the document (in the documents folder, then in
// the folder the last file went to) and opened with no tooltip left over the
// page, and the time in the dialog counts toward the inactivity lock: a
// dialog left open past the delay is cancelled and the page locks. The output
// the first print was confirmed with is the one the next dialog opens with,
// after a restart too, and in another language, while the paper stays each
// document's.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { startApp } from "./driver.mjs";
import { clickButton, clickPrintOnRow, commandValue, countPrints, printButtonOfRow, printEnded, protectWithPin, rendered, typeInto } from "./screen.mjs";

const GOOD_PIN = "482915";
const LOCKED = "Application verrouillée après une période d'inactivité.";
// Longer than the display's delay before it shows a tooltip.
const TOOLTIP_DELAY_MS = 1500;

// GTK's file printer under a French desktop.
const FILE_PRINTER = "Imprimer dans un fichier";

/** The printer each print dialog of `app` opened with, in order (null: none chosen). */
function dialogPrinters(app) {
  return [...app.log().matchAll(/velmora: the print dialog opened with (?:the printer (.+)|no printer chosen)\n/g)].map((m) => m[1] ?? null);
}

/** Page count and the first page's size in points, as pdfinfo reads them. */
function pdfInfo(file) {
  const text = execFileSync("pdfinfo", [file], { encoding: "utf8" });
  const size = text.match(/Page size:\s+([\d.]+) x ([\d.]+)/);
  return { pages: Number(text.match(/Pages:\s+(\d+)/)[1]), size: [Math.round(Number(size[1])), Math.round(Number(size[2]))] };
}

describe("printing through the print dialog", () => {
  let app;
  let documents;
  let pdfPath;
  let limitMs;
  const today = new Date().toISOString().slice(0, 10);
  const snapshot = (paper) => JSON.stringify({ doctorName: "Dr Karim Haddad", paperSize: paper });

  before(async () => {
    app = await startApp({
      prepare(dataHome, home) {
        documents = join(home, "Mes documents");
        mkdirSync(documents, { recursive: true });
        mkdirSync(join(home, "config"), { recursive: true });
        writeFileSync(join(home, "config", "user-dirs.dirs"), `XDG_DOCUMENTS_DIR="${documents}"\n`);
      },
    });
    pdfPath = join(app.dataHome, "velmora-print.pdf");
    await rendered(app);
    await protectWithPin(app, GOOD_PIN);
    limitMs = (await commandValue(app, "get_auth_status", {})).autoLockMinutes * 60_000;
    assert.ok(limitMs > 0, "the inactivity lock is off");
    // The page's clock, moved forward by the test instead of waiting minutes.
    await app.execute(
      `const realNow = Date.now.bind(Date);
       window.velmoraClockAhead = 0;
       Date.now = () => realNow() + window.velmoraClockAhead;`,
    );
  });
  after(() => app?.quit());

  async function saveDocuments() {
    const patient = await commandValue(app, "create_patient", { input: { firstName: "Sonia", lastName: "Mansour" } });
    const prescription = await commandValue(app, "save_prescription", {
      input: {
        patientId: patient.id,
        date: today,
        diagnosis: "Contrôle",
        notes: null,
        status: "final",
        doctorSnapshot: snapshot("A5"),
        items: [{ medicationName: "PARACETAMOL 500 mg", dci: null, dosage: "1 comprimé", posology: "matin et soir", duration: "5 jours", quantity: null, instructions: null }],
      },
    });
    const certificate = await commandValue(app, "save_certificate", {
      input: { patientId: patient.id, kind: "presence", date: today, reason: "Consultation", notes: null, doctorSnapshot: snapshot("A4") },
    });
    return { prescription: prescription.prescription.number, certificate: certificate.certificate.number };
  }

  /**
   * Clicks "Imprimer" on the row of `number` in the list `listPage` (after
   * resting the pointer on it until its tooltip shows, with `hover`), and
   * waits until the page hears printing ended.
   */
  async function printFromList(number, listPage, { cancel = false, hover = false } = {}) {
    rmSync(pdfPath, { force: true });
    // The documents were stored through the bridge, behind the page's back,
    // and a lock gives back the list that was open: the list is opened afresh.
    await clickButton(app, "Tableau de bord", ".sidebar button");
    await clickButton(app, listPage, ".sidebar button");
    if (hover) {
      const button = await printButtonOfRow(app, number);
      const move = { type: "pointerMove", duration: 0, origin: button.toJSON(), x: 0, y: 0 };
      await app.cmd("POST", "/actions", { actions: [{ type: "pointer", id: "mouse", parameters: { pointerType: "mouse" }, actions: [move] }] });
      await new Promise((resolve) => setTimeout(resolve, TOOLTIP_DELAY_MS));
    }
    await clickPrintOnRow(app, number, { cancel });
    await printEnded(app);
    // The page sets its inactivity check up again once it has drawn the end of
    // printing: two frames later it has.
    await app.executeAsync("const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done()));");
  }

  async function windowAnswers() {
    assert.equal(await app.execute("return 6 * 7"), 42);
    await clickButton(app, "Patients", ".sidebar button");
    await app.waitForText("Vos patients");
  }

  /** Moves the page's clock by `ms` and gives the window focus, which runs the inactivity check at once. */
  async function idleFor(ms) {
    await app.execute("window.velmoraClockAhead += arguments[0]; window.dispatchEvent(new Event('focus'));", ms);
  }

  async function locked() {
    // The frame stays under the unlock screen, hidden.
    return app.execute("return document.querySelector('.app-shell:not([aria-hidden])') === null && document.body.innerText.includes(arguments[0])", LOCKED);
  }

  async function unlock() {
    await app.waitForText("Déverrouillez Velmora");
    await typeInto(await app.find("input.auth-pin-input"), GOOD_PIN);
    await (await app.findByText("Déverrouiller", "button")).click();
    await app.waitForElement(".app-shell:not([aria-hidden]) .sidebar");
  }

  test("two documents print in a row, each to a file named after it, with no tooltip over the dialog, and the window answers after each", async () => {
    const numbers = await saveDocuments();
    const prints = [
      { number: numbers.prescription, list: "Ordonnances", size: [420, 595] },
      { number: numbers.certificate, list: "Certificats", size: [595, 842] },
    ];
    // The first file is proposed in the documents folder; the next in the
    // folder the last one went to (the test's, where the answer printed it).
    const folders = [documents, app.dataHome];
    for (const [index, { number, list, size }] of prints.entries()) {
      await printFromList(number, list, { hover: true });
      assert.ok(existsSync(pdfPath), `no PDF for ${number}`);
      const info = pdfInfo(pdfPath);
      assert.equal(info.pages, 1);
      assert.deepEqual(info.size, size);
      assert.ok(execFileSync("pdftotext", [pdfPath, "-"], { encoding: "utf8" }).includes(number), `${number} is not in its PDF`);
      const proposed = join(folders[index], `${number}.pdf`).replaceAll(" ", "%20");
      assert.ok(app.log().includes(`velmora: the print dialog proposes file://${proposed}\n`), `the dialog did not propose ${proposed}`);
      await windowAnswers();
    }
    assert.ok(!app.log().includes("velmora: a tooltip is drawn over the print dialog"), "a tooltip stayed over the page");
    // The first dialog ever had no printer; the next one opened with the
    // printer the first was confirmed with.
    assert.deepEqual(dialogPrinters(app), [null, FILE_PRINTER]);
  });

  // GTK names its file printer in the desktop's language: a start in
  // another language still opens with it, and proposes the last file's folder.
  for (const [lang, filePrinter] of [
    ["fr_FR.UTF-8", FILE_PRINTER],
    ["C.UTF-8", "Print to File"],
  ]) {
    test(`the output chosen is kept for the next start, in the web view's own folder, under ${lang}`, async () => {
      const kept = join(app.dataHome, "com.velmora.app-webview", "print-settings.ini");
      assert.ok(existsSync(kept), "no print settings kept");
      const settings = readFileSync(kept, "utf8");
      assert.match(settings, new RegExp(`^printer=${FILE_PRINTER}$`, "m"));
      // The document's own choices are not kept: the next document decides.
      assert.doesNotMatch(settings, /^(paper-format|orientation|output-uri|page-ranges)=/m);
      const restarted = await startApp({
        env: { LANG: lang },
        prepare(dataHome) {
          mkdirSync(join(dataHome, "com.velmora.app-webview"), { recursive: true });
          writeFileSync(join(dataHome, "com.velmora.app-webview", "print-settings.ini"), settings);
        },
      });
      try {
        await rendered(restarted);
        await protectWithPin(restarted, GOOD_PIN);
        const patient = await commandValue(restarted, "create_patient", { input: { firstName: "Sonia", lastName: "Mansour" } });
        const saved = await commandValue(restarted, "save_certificate", {
          input: { patientId: patient.id, kind: "presence", date: today, reason: "Consultation", notes: null, doctorSnapshot: snapshot("A5") },
        });
        const number = saved.certificate.number;
        const pdf = join(restarted.dataHome, "velmora-print.pdf");
        await clickButton(restarted, "Certificats", ".sidebar button");
        await clickPrintOnRow(restarted, number);
        await printEnded(restarted);
        assert.deepEqual(dialogPrinters(restarted), [filePrinter]);
        assert.ok(restarted.log().includes(`velmora: the print dialog proposes file://${join(app.dataHome, number)}.pdf\n`), "the last file's folder is not proposed");
        assert.ok(existsSync(pdf), `no PDF for ${number}`);
        // The paper is still the document's: A5, though A4 was the last printed.
        assert.deepEqual(pdfInfo(pdf).size, [420, 595]);
      } finally {
        await restarted.quit();
      }
    });
  }

  for (const cancel of [false, true]) {
    test(`the inactivity lock comes at the delay after a ${cancel ? "cancelled" : "confirmed"} print`, async () => {
      const numbers = await saveDocuments();
      await printFromList(numbers.prescription, "Ordonnances", { cancel });
      assert.equal(existsSync(pdfPath), !cancel);
      await idleFor(limitMs - 5_000);
      assert.equal(await locked(), false, "locked before the delay");
      await idleFor(5_000);
      await app.waitFor(locked, { what: "the inactivity lock" });
      await unlock();
    });
  }

  test("a print dialog still open when the delay passes is cancelled, and the page locks", async () => {
    const numbers = await saveDocuments();
    rmSync(pdfPath, { force: true });
    await clickButton(app, "Tableau de bord", ".sidebar button");
    await clickButton(app, "Ordonnances", ".sidebar button");
    const button = await printButtonOfRow(app, numbers.prescription);
    await countPrints(app);
    // The doctor's last input was the click on the sidebar; the page's clock
    // moves on to 3 s before the delay, and a script (which is no activity)
    // asks for the print. The dialog is left open, as by a doctor called away.
    await app.execute(
      `window.velmoraPrintHold = true;
       window.velmoraClockAhead += arguments[1] - 3000;
       arguments[0].click();`,
      button,
      limitMs,
    );
    await printEnded(app);
    assert.ok(app.log().includes("velmora: the print dialog is closed: the inactivity delay has passed\n"), "the dialog was not closed by the host");
    await app.waitFor(locked, { what: "the inactivity lock" });
    assert.equal(existsSync(pdfPath), false, "a cancelled dialog printed");
    await unlock();
    await windowAnswers();
  });
});
