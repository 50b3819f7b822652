// A morning of consultations through the real window, with the desktop's own
// mouse and keys (xdotool) at 15 ms a key, at the minimum window size unless
// a test says otherwise: every date field reads a date typed day first with
// or without separators, refuses a letter aloud and loses no key; Escape in
// a typed new patient asks before dropping it; "Nouvelle ordonnance" over a
// changed prescription asks and then opens a blank one, over an unchanged
// one opens a blank one at once; and the editors' header with its buttons
// and the patient's name stays in view and takes the click once the form is
// scrolled to its end, at every window size from 1080 × 700, and a field
// the keyboard reaches is brought below it.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { desktopOf } from "./desktop.mjs";
import { addFreeLine, choosePatient, clickButton, commandValue, fieldByLabel, startAtMinimumSize, textOf, waitForTextOf } from "./screen.mjs";

const PIN = "582047";
const PATIENT = { firstName: "Amel", lastName: "Ben Salah", allergies: "Pénicilline" };
const today = new Date().toISOString().slice(0, 10);

describe("a morning of consultations, with the desktop's own mouse and keys", () => {
  let app;
  let desktop;
  let patientId;

  before(async () => {
    app = await startAtMinimumSize(PIN);
    desktop = desktopOf(app);
    patientId = (await commandValue(app, "create_patient", { input: PATIENT })).id;
  });
  after(() => app?.quit());

  const dialogTitles = () => app.execute("return [...document.querySelectorAll('.modal-title')].map((t) => t.textContent.trim())");
  const said = () => app.execute("const e = document.querySelector('.date-refusal'); return e ? e.textContent.trim() : null;");

  test("a birth date is read day first with or without separators, a letter is refused aloud, and no key is lost", async () => {
    await clickButton(app, "Patients", ".sidebar button");
    await clickButton(app, "Nouveau patient", ".page-header-actions button");
    await waitForTextOf(app, ".modal .modal-title", "Nouveau patient");
    const birth = await fieldByLabel(app, "Date de naissance", ".modal");
    assert.equal(await birth.attribute("placeholder"), "jj/mm/aaaa");
    for (const typed of ["14031985", "14/03/1985", "14.03.1985", "14-03-1985"]) {
      await desktop.click(birth);
      await desktop.key("ctrl+a");
      await desktop.key("BackSpace");
      await desktop.type(typed);
      await app.waitFor(async () => (await birth.property("value")) === "14/03/1985", { what: `${typed} read as 14/03/1985` });
      assert.equal(await said(), null, typed);
    }
    await desktop.type("x");
    assert.equal(await said(), "En chiffres, le jour d'abord : jj/mm/aaaa (14/03/1985).");
    assert.equal(await birth.property("value"), "14/03/1985");

    // The name, the date again and the telephone typed on, Tab between them, at 15 ms a key.
    await desktop.click(await fieldByLabel(app, "Prénom", ".modal"));
    await desktop.type("Nadia\tMansour\t");
    await desktop.key("ctrl+a");
    await desktop.type("05031980\t\t20 123 456");
    const phone = await fieldByLabel(app, "Téléphone", ".modal");
    await app.waitFor(async () => (await phone.property("value")) === "20 123 456", { what: "the telephone typed after the date" });
    assert.equal(await birth.property("value"), "05/03/1980");

    // Escape in the typed patient asks; its harmless answer keeps every key typed.
    await desktop.key("Escape");
    assert.deepEqual(await dialogTitles(), ["Nouveau patient", "Quitter sans enregistrer ?"]);
    await desktop.key("Escape");
    assert.deepEqual(await dialogTitles(), ["Nouveau patient"]);
    assert.equal(await (await fieldByLabel(app, "Nom", ".modal")).property("value"), "Mansour");

    // Enter in a one-line field creates the patient, as its button does.
    await desktop.click(phone);
    await desktop.key("Return");
    await app.waitFor(async () => (await textOf(app, ".patient-hero h1")) === "Nadia Mansour", { what: "the page of Nadia Mansour" });
    const { items } = await commandValue(app, "list_patients", { query: "Mansour", limit: 5, offset: 0 });
    assert.deepEqual(items.map((p) => [p.birthDate, p.phone]), [["1980-03-05", "20 123 456"]]);
  });

  test("the certificate's dates are typed day first, and the rest keeps its length when its start moves", async () => {
    await clickButton(app, "Certificats", ".sidebar button");
    await clickButton(app, "Nouveau certificat", ".page-header-actions button");
    await waitForTextOf(app, ".page-header h1", "Rédiger le certificat");
    await desktop.key("Escape");
    await desktop.click(await app.findByText("5 j", ".cert-duration-chips button"));
    const start = await fieldByLabel(app, "Début du repos");
    await desktop.click(start);
    await desktop.key("ctrl+a");
    await desktop.type("2.1.2027");
    await app.waitFor(async () => (await (await fieldByLabel(app, "Fin du repos")).property("value")) === "06/01/2027", { what: "the end five days on" });
    assert.equal(await start.property("value"), "02/01/2027");
    assert.equal(await textOf(app, ".cert-duration-readout"), "5 jours");
  });

  test("Nouvelle ordonnance over a changed prescription asks, then opens a blank one; over an unchanged one it opens a blank one at once", async () => {
    const newPrescription = () => app.findByText("Nouvelle ordonnance", ".sidebar button");
    await desktop.click(await newPrescription());
    if ((await dialogTitles()).length > 0) await desktop.click(await app.findByText("Quitter", ".modal-footer button"));
    await waitForTextOf(app, ".page-header h1", "Composer l'ordonnance");
    await desktop.key("Escape");
    const diagnosis = await fieldByLabel(app, "Diagnostic / motif");
    await desktop.typeIn(diagnosis, "Angine");

    await desktop.click(await newPrescription());
    await app.waitFor(async () => (await dialogTitles()).includes("Quitter sans enregistrer ?"), { what: "the question" });
    await desktop.click(await app.findByText("Rester", ".modal-footer button"));
    assert.equal(await diagnosis.property("value"), "Angine");

    await desktop.click(await newPrescription());
    await desktop.click(await app.findByText("Quitter", ".modal-footer button"));
    const blank = await app.waitFor(
      async () => {
        const field = await fieldByLabel(app, "Diagnostic / motif");
        return (await field.property("value")) === "" ? field : null;
      },
      { what: "a blank prescription" },
    );
    await app.execute("arguments[0].dataset.seen = 'yes'", blank);
    await desktop.click(await newPrescription());
    await app.waitFor(() => app.execute("return document.querySelector('[data-seen]') === null"), { what: "a fresh editor" });
    assert.deepEqual(await dialogTitles(), []);
    assert.equal(await app.execute("return document.activeElement.matches('.patient-picker-input input')"), true);
  });

  /**
   * Why the header's `label` button or the patient's name is not where the
   * doctor can click it, or null: in the window, below nothing.
   */
  function headerBlocked(label) {
    return app.execute(
      `const head = document.querySelector(".editor-head");
       const target = arguments[0] === "patient"
         ? head.querySelector(".editor-subtitle > span:last-child")
         : [...head.querySelectorAll("button")].find((b) => b.textContent.trim() === arguments[0]);
       if (!target) return "missing";
       const r = target.getBoundingClientRect();
       const x = r.left + r.width / 2, y = r.top + r.height / 2;
       if (r.top < 0 || r.bottom > window.innerHeight) return "out of the window at " + Math.round(r.top);
       return target.contains(document.elementFromPoint(x, y)) ? null : "covered";`,
      label,
    );
  }
  const scrollToEnd = async () => {
    await app.execute("window.scrollTo(0, document.documentElement.scrollHeight)");
    await app.waitFor(() => app.execute("return window.scrollY > 0"), { what: "the form scrolled" });
  };

  test("the prescription's header stays in view, and takes the click, with the form scrolled to its end", async () => {
    const item = { medicationName: "AMOXICILLINE 500 mg Gélule Bt 20", dci: "AMOXICILLINE", dosage: "500 mg", posology: "1 gélule 3 fois par jour", duration: "7 jours", quantity: "2 boîtes", instructions: null };
    const draft = await commandValue(app, "save_prescription", {
      input: { patientId, date: today, diagnosis: "Angine", notes: null, status: "draft", doctorSnapshot: null, items: Array(3).fill(item) },
    });
    const number = draft.prescription.number;
    await clickButton(app, "Ordonnances", ".sidebar button");
    if ((await dialogTitles()).length > 0) await clickButton(app, "Quitter", ".modal-footer button");
    await (await app.waitFor(() => app.findByText(number, ".prescriptions-table .prescription-number"), { what: number })).click();
    await waitForTextOf(app, ".page-header h1", number);
    await addFreeLine(app, "Sirop maison");
    for (const [width, height] of [[1080, 700], [1240, 760], [1400, 900]]) {
      await app.setWindowSize(width, height);
      await scrollToEnd();
      for (const label of ["Imprimer", "Brouillon", "Finaliser l'ordonnance", "patient"]) {
        assert.equal(await headerBlocked(label), null, `${label} at ${width} × ${height}`);
      }
    }
    await app.setWindowSize(1080, 700);
    // Shift+Tab back to the date from out of view: the web view brings it below the header, not under it.
    await scrollToEnd();
    await app.execute("arguments[0].focus({ preventScroll: true })", await fieldByLabel(app, "Diagnostic / motif"));
    await desktop.key("shift+Tab");
    const shown = await app.execute(
      `const field = document.activeElement;
       return { label: field.closest("label").querySelector(".field-label").firstChild.textContent,
                below: field.getBoundingClientRect().top - document.querySelector(".editor-head").getBoundingClientRect().bottom };`,
    );
    assert.equal(shown.label, "Date de l'ordonnance");
    assert.ok(shown.below >= 0, `the date field is ${-shown.below} px under the header`);

    await scrollToEnd();
    await desktop.click(await app.findByText("Brouillon", ".editor-head button"));
    await app.waitForText(`Brouillon ${number} enregistré.`);
    const stored = await commandValue(app, "get_prescription", { id: draft.prescription.id });
    assert.equal(stored.items.length, 4);
  });

  test("the certificate's header stays in view, and takes the click, with the form scrolled to its end", async () => {
    await clickButton(app, "Certificats", ".sidebar button");
    if ((await dialogTitles()).length > 0) await clickButton(app, "Quitter", ".modal-footer button");
    await clickButton(app, "Nouveau certificat", ".page-header-actions button");
    await waitForTextOf(app, ".page-header h1", "Rédiger le certificat");
    await choosePatient(app, PATIENT);
    for (const [width, height] of [[1080, 700], [1400, 900]]) {
      await app.setWindowSize(width, height);
      await scrollToEnd();
      for (const label of ["Imprimer", "Enregistrer", "patient"]) {
        assert.equal(await headerBlocked(label), null, `${label} at ${width} × ${height}`);
      }
    }
    await app.setWindowSize(1080, 700);
    await scrollToEnd();
    await desktop.click(await app.findByText("Enregistrer", ".editor-head button"));
    await app.waitFor(async () => /^CERT-\d{4}-\d{4}$/.test((await textOf(app, ".page-header h1")) ?? ""), { what: "the certificate stored" });
  });
});
