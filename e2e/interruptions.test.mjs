// A doctor's work through the interruptions of a day, with the real mouse and
// keys of the desktop (xdotool) at the minimum window size: Escape on a row's
// dialog gives focus back to the row's button and leaves the list where it
// was; a click beside a dialog in which something was typed keeps it; a date
// field takes the day, month and year typed after a click and lets the next
// click through; the lock hides a half-typed patient and a half-written
// prescription and gives them back after the code, the caret where it was
// without a picker's list opened over the form; and notices that appear
// as the doctor types or chooses move nothing below them.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { setTimeout as sleep } from "node:timers/promises";
import { after, before, describe, test } from "node:test";

import { startApp } from "./driver.mjs";
import { clickButton, commandValue, fieldByLabel, protectWithPin, rendered, waitForTextOf } from "./screen.mjs";

const PIN = "582047";

function xdotool(...args) {
  const run = spawnSync("xdotool", args, { encoding: "utf8" });
  assert.equal(run.status, 0, `xdotool ${args.join(" ")}: ${run.stderr}`);
  return run.stdout.trim();
}

describe("a doctor interrupted, with the desktop's own mouse and keys", () => {
  let app;
  let window;

  /** Moves the pointer onto the middle of `element` (or `dx` pixels into it) and clicks there. */
  async function realClick(element, dx) {
    const r = await element.rect();
    const x = Math.round(r.x + (dx ?? r.width / 2));
    const y = Math.round(r.y + r.height / 2);
    xdotool("mousemove", "--window", window, String(x), String(y));
    xdotool("click", "1");
    await sleep(150);
  }
  /** Clicks at a point of the window's view. */
  async function realClickAt(x, y) {
    xdotool("mousemove", "--window", window, String(Math.round(x)), String(Math.round(y)));
    xdotool("click", "1");
    await sleep(150);
  }
  async function realType(text) {
    xdotool("type", "--delay", "15", text);
    await sleep(150);
  }
  /** Clicks into `field` and types `text`, and waits until the field holds what was typed. */
  async function typeIn(field, text) {
    await realClick(field);
    const start = await field.property("value");
    await realType(text);
    await app.waitFor(async () => (await field.property("value")) === start + text, { what: `${JSON.stringify(text)} typed` });
  }
  /** Clicks the element `find` answers, finding it again if the page redrew it meanwhile. */
  async function clickFound(find, what) {
    await app.waitFor(async () => {
      await realClick(await find());
      return true;
    }, { what });
  }
  async function realKey(name) {
    xdotool("key", name);
    await sleep(300);
  }
  const dialogOpen = () => app.execute("return document.querySelector('.modal') !== null");
  const top = (css) => app.execute("return document.querySelector(arguments[0]).getBoundingClientRect().top", css);

  before(async () => {
    app = await startApp();
    await rendered(app);
    await protectWithPin(app, PIN);
    await app.setWindowSize(1080, 700);
    window = xdotool("search", "--onlyvisible", "--name", "^Velmora$").split("\n")[0];
    for (let i = 1; i <= 40; i++) {
      await commandValue(app, "create_patient", { input: { firstName: `Patient ${String(i).padStart(2, "0")}`, lastName: "Essai", phone: "20 000 000" } });
    }
    await commandValue(app, "create_patient", { input: { firstName: "Amel", lastName: "Ben Salah", allergies: "Pénicilline" } });
  });
  after(() => app?.quit());

  test("Escape on a row's dialog gives focus back to the row's pencil and leaves the list at its top", async () => {
    await clickButton(app, "Patients", ".sidebar button");
    await waitForTextOf(app, ".page-header h1", "Vos patients");
    await app.waitFor(() => app.execute("return document.querySelectorAll('[aria-label=\"Modifier la fiche\"]').length >= 10"), { what: "the rows" });
    for (const opener of ["row", "row", "row", "new"]) {
      await app.execute("window.scrollTo(0, 0)");
      const button =
        opener === "new"
          ? await app.findByText("Nouveau patient", ".page-header-actions button")
          : app.elementOf(await app.execute("return document.querySelectorAll('[aria-label=\"Modifier la fiche\"]')[2]"));
      await realClick(button);
      await app.waitForElement(".modal");
      await sleep(300);
      await realKey("Escape");
      assert.equal(await dialogOpen(), false);
      const where = await app.execute(`return { scrollY: window.scrollY, back: document.activeElement === arguments[0] };`, button);
      assert.deepEqual(where, { scrollY: 0, back: true }, `after Escape on the ${opener}'s dialog`);
    }
  });

  test("a click beside a dialog closes it only while nothing is typed in it", async () => {
    await clickButton(app, "Nouveau patient", ".page-header-actions button");
    await app.waitForElement(".modal");
    await realClickAt(12, 350);
    assert.equal(await dialogOpen(), false, "a click beside an empty dialog closes it");

    await clickButton(app, "Nouveau patient", ".page-header-actions button");
    await app.waitForElement(".modal");
    await realClick(await fieldByLabel(app, "Prénom", ".modal"));
    await realType("Nadia");
    await realClickAt(12, 350);
    assert.equal(await dialogOpen(), true, "a click beside a dialog with a name typed closed it");
    assert.equal(await (await fieldByLabel(app, "Prénom", ".modal")).property("value"), "Nadia");
    await clickButton(app, "Annuler", ".modal-footer button");
    assert.equal(await dialogOpen(), false);
  });

  test("a birth date is typed after a click in its field, and the next click and keys reach the next field", async () => {
    await clickButton(app, "Nouveau patient", ".page-header-actions button");
    await app.waitForElement(".modal");
    const birth = await fieldByLabel(app, "Date de naissance", ".modal");
    await realClick(birth, 20);
    await realType("05/03/1980");
    const phone = await fieldByLabel(app, "Téléphone", ".modal");
    await realClick(phone);
    await realType("20 123 456");
    assert.equal(await birth.property("value"), "05/03/1980");
    assert.equal(await phone.property("value"), "20 123 456");
    await clickButton(app, "Annuler", ".modal-footer button");
  });

  /** Moves the page's clock past the delay and gives the window focus, which locks at once. */
  async function walkAway() {
    await app.execute(
      `if (!window.velmoraRealNow) { window.velmoraRealNow = Date.now.bind(Date); window.velmoraAhead = 0; Date.now = () => window.velmoraRealNow() + window.velmoraAhead; }
       window.velmoraAhead += 3_600_000;
       window.dispatchEvent(new Event("focus"));`,
    );
    await app.waitForText("Application verrouillée après une période d'inactivité.");
  }
  async function comeBack() {
    await realClick(await app.find("input.auth-pin-input"));
    await realType(PIN);
    await realKey("Return");
    await app.waitForElement(".app-shell:not([aria-hidden]) .sidebar");
    await sleep(300);
  }
  /** What the doctor could reach of the hidden work: shown, under the pointer, or by Tab. */
  function reachable(css) {
    return app.execute(
      `const e = document.querySelector(arguments[0]);
       const r = e.getBoundingClientRect();
       const hit = document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2);
       return { shown: e.checkVisibility({ visibilityProperty: true }), underPointer: e.contains(hit), inert: e.closest("[inert]") !== null };`,
      css,
    );
  }

  test("the lock hides a half-typed patient and gives it back, as typed, after the code", async () => {
    await clickButton(app, "Nouveau patient", ".page-header-actions button");
    await app.waitForElement(".modal");
    await typeIn(await fieldByLabel(app, "Prénom", ".modal"), "Sonia");
    await typeIn(await fieldByLabel(app, "Allergies et contre-indications", ".modal"), "Aspirine");
    await walkAway();

    assert.deepEqual(await reachable(".modal"), { shown: false, underPointer: false, inert: true });
    await realKey("Escape");
    for (let i = 0; i < 6; i++) await realKey("Tab");
    assert.equal(await app.execute("return document.activeElement.closest('.lock-layer') !== null"), true, "Tab left the unlock screen");

    await comeBack();
    assert.equal(await dialogOpen(), true, "the patient dialog is gone");
    assert.equal(await (await fieldByLabel(app, "Prénom", ".modal")).property("value"), "Sonia");
    assert.equal(await (await fieldByLabel(app, "Allergies et contre-indications", ".modal")).property("value"), "Aspirine");
    assert.equal(await app.execute("return document.activeElement.value"), "Aspirine");
    await realType(", ibuprofene");
    const allergies = await fieldByLabel(app, "Allergies et contre-indications", ".modal");
    await app.waitFor(async () => (await allergies.property("value")) === "Aspirine, ibuprofene", { what: "the allergies typed on after the code" });
    await clickButton(app, "Annuler", ".modal-footer button");
  });

  test("the lock keeps a half-written prescription, and leaving it asks first", async () => {
    await clickButton(app, "Nouvelle ordonnance", ".sidebar button");
    await waitForTextOf(app, ".page-header h1", "Composer l'ordonnance");
    const diagnosis = await fieldByLabel(app, "Diagnostic / motif");
    // The patient search opens its list over the cards below: Escape closes it.
    await realKey("Escape");
    await typeIn(diagnosis, "Angine");
    const pageScrollbar = () => app.execute("return window.innerWidth - document.documentElement.clientWidth");
    assert.ok((await pageScrollbar()) > 0, "the editor is no taller than the window");
    await walkAway();
    assert.deepEqual(await reachable(".editor-grid"), { shown: false, underPointer: false, inert: true });
    assert.equal(await pageScrollbar(), 0, "the kept page's scrollbar stands beside the unlock screen");
    await comeBack();
    assert.equal(await textOf(".page-header h1"), "Composer l'ordonnance");
    assert.equal(await diagnosis.property("value"), "Angine");

    await realClick(await app.findByText("Patients", ".sidebar button"));
    await waitForTextOf(app, ".modal-title", "Quitter sans enregistrer ?");
    await realClick(await app.findByText("Rester", ".modal-footer button"));
    assert.equal(await diagnosis.property("value"), "Angine");
    await realClick(await app.findByText("Patients", ".sidebar button"));
    await realClick(await app.findByText("Quitter", ".modal-footer button"));
    await waitForTextOf(app, ".page-header h1", "Vos patients");
  });

  test("after the code the medication search has the caret again, its list closed until a click", async () => {
    await clickButton(app, "Nouvelle ordonnance", ".sidebar button");
    await waitForTextOf(app, ".page-header h1", "Composer l'ordonnance");
    await realKey("Escape");
    const menuShown = () => app.execute("return document.querySelector('.med-picker-menu') !== null");
    const search = await app.find(".med-picker-input input");
    await app.execute("arguments[0].scrollIntoView({ block: 'center' })", search);
    await realClick(search);
    await app.waitFor(menuShown, { what: "the medication list" });
    await walkAway();
    await comeBack();
    assert.equal(await app.execute("return document.activeElement.matches('.med-picker-input input')"), true, "the caret is not back in the medication search");
    assert.equal(await menuShown(), false, "the medication list opened over the form");
    await realClick(search);
    await app.waitFor(menuShown, { what: "the medication list after a click" });
    await realKey("Escape");
    await clickButton(app, "Tableau de bord", ".sidebar button");
    await waitForTextOf(app, ".page-header .eyebrow", "Tableau de bord");
  });

  function textOf(css) {
    return app.execute("return document.querySelector(arguments[0]).textContent.trim()", css);
  }

  test("notices that come as the doctor types or chooses move nothing below them", async () => {
    await clickButton(app, "Paramètres", ".sidebar button");
    await waitForTextOf(app, ".page-header h1", "Profil et préférences");
    const clinic = await fieldByLabel(app, "Cabinet / établissement");
    const before = (await clinic.rect()).y;
    await realClick(clinic);
    await realType("C");
    await app.waitForText("Des modifications ne sont pas encore enregistrées.");
    assert.equal((await (await fieldByLabel(app, "Cabinet / établissement")).rect()).y, before, "the banner moved the form");
    await (await fieldByLabel(app, "Nom du praticien")).type("Dr Karim Haddad");
    await (await fieldByLabel(app, "Conseils par défaut")).type("Boire beaucoup d'eau.");
    await clickButton(app, "Enregistrer les modifications", ".page-header button");
    await app.waitForText("Paramètres enregistrés.");

    await clickButton(app, "Nouvelle ordonnance", ".sidebar button");
    await waitForTextOf(app, ".page-header h1", "Composer l'ordonnance");
    const details = () => top(".editor-form > .card:nth-child(2)");
    const medications = () => top(".medications-card");
    const [detailsBefore, medicationsBefore] = [await details(), await medications()];
    // The patient search has the caret as the editor opens.
    await app.waitFor(() => app.execute("return document.activeElement.matches('.patient-picker-input input')"), { what: "the caret in the patient search" });
    await realType("Ben Salah");
    // A click on an option of an earlier answer can land as the list is
    // replaced: the whole search typed first, then the choice until it holds.
    await app.waitFor(() => app.execute("return document.querySelector('.patient-picker-input input').value === 'Ben Salah'"), { what: "the whole search typed" });
    const allergyShown = () => app.execute("return document.body.textContent.includes('Allergies signalées : Pénicilline')");
    await app.waitFor(async () => {
      if (await allergyShown()) return true;
      if (await app.execute("return document.querySelector('.patient-option') !== null")) {
        await realClick(await app.findByText("Amel Ben Salah", ".patient-option strong"));
      }
      await sleep(300);
      return allergyShown();
    }, { what: "Amel Ben Salah chosen, with her allergy shown", timeout: 30000 });
    assert.equal(await details(), detailsBefore, "choosing a patient moved the details card");
    await realClick(await app.findByText("Insérer mes conseils par défaut", "button"));
    assert.equal(await (await fieldByLabel(app, "Conseils et remarques")).property("value"), "Boire beaucoup d'eau.");
    assert.equal(await medications(), medicationsBefore, "the default advice moved the medications card");
  });
});
