// What the journeys do on the page as a user would: wait for it to render,
// read an element's text, find a form field by its label, type, press a
// button by its text, choose an editor's patient, add and read its lines,
// print a document from its list and choose the first start's PIN; and a
// command's value through the bridge.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";

import { startApp } from "./driver.mjs";

// The events the host raises in the page, as the page names them.
const HOST_EVENTS = JSON.parse(readFileSync(new URL("../ui/src/api/hostEvents.json", import.meta.url), "utf8"));

/** Waits until the page has rendered its root. */
export async function rendered(app) {
  await app.waitFor(() => app.execute("return document.getElementById('root')?.children.length > 0"), {
    what: "the page to render",
  });
}

/** The trimmed text of the first element matching `css`, or null. */
export function textOf(app, css) {
  return app.execute("const e = document.querySelector(arguments[0]); return e ? e.textContent.trim() : null;", css);
}

/** Waits until the first element matching `css` reads `text`. */
export function waitForTextOf(app, css, text) {
  return app.waitFor(async () => (await textOf(app, css)) === text, { what: `${css} to read ${JSON.stringify(text)}` });
}

/** The control of the field whose label reads `label` (its required mark left aside), within `scope`. */
export async function fieldByLabel(app, label, scope = "body") {
  return app.waitFor(
    async () => {
      const el = await app.execute(
        `for (const field of document.querySelectorAll(arguments[1] + " label.field")) {
           const name = field.querySelector(".field-label");
           if (!name) continue;
           const own = [...name.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE).map((n) => n.textContent).join("").trim();
           if (own === arguments[0]) return field.querySelector("input, textarea, select");
         }
         return null;`,
        label,
        scope,
      );
      return el ? app.elementOf(el) : null;
    },
    { what: `the field ${JSON.stringify(label)}` },
  );
}

/** Empties `field` and types `text` into it: clearing fires no input event, so typing follows. */
export async function typeInto(field, text) {
  await field.clear();
  await field.type(text);
}

/** Waits for the element of `css` that reads `text`, and clicks it. */
export async function clickButton(app, text, css = "button") {
  const button = await app.waitFor(() => app.findByText(text, css), { what: `the button ${JSON.stringify(text)}` });
  await button.click();
}

/** Chooses `pin` on the first start's protection screen and waits for the frame to open. */
export async function protectWithPin(app, pin) {
  await app.waitForText("Protégez l'accès à Velmora");
  const [code, again] = await app.findAll(".credentials-form .form-grid input");
  for (const field of [code, again]) await typeInto(field, pin);
  await clickButton(app, "Activer la protection");
  await app.waitForElement(".app-shell .sidebar");
}

/** Starts the application, protects it with `pin` and gives its window the minimum size, 1080 × 700. */
export async function startAtMinimumSize(pin) {
  const app = await startApp();
  await rendered(app);
  await protectWithPin(app, pin);
  await app.setWindowSize(1080, 700);
  return app;
}

/** The value `command` answers through the bridge; a refusal fails the test. */
export async function commandValue(app, command, args) {
  const answer = await app.invoke(command, args);
  assert.ok(answer.ok, `${command}: ${answer.error}`);
  return answer.value;
}

/** The texts of the document editor's line titles, in order. */
export function lineNames(app) {
  return app.execute("return [...document.querySelectorAll('.editor-item .editor-item-title strong')].map((s) => s.textContent.trim());");
}

/** Chooses `patient` ({firstName, lastName}) in the editor's patient picker by typing its last name. */
export async function choosePatient(app, patient) {
  const name = `${patient.firstName} ${patient.lastName}`;
  const search = await app.waitForElement(".patient-picker-input input");
  await search.type(patient.lastName);
  const option = await app.waitFor(
    async () => {
      const el = await app.execute(
        `for (const o of document.querySelectorAll(".patient-picker-list .patient-option")) {
           if (o.querySelector("strong")?.textContent.trim() === arguments[0]) return o;
         }
         return null;`,
        name,
      );
      return el ? app.elementOf(el) : null;
    },
    { what: `${name} in the patient picker` },
  );
  await option.click();
  await app.waitFor(async () => (await textOf(app, ".editor-subtitle"))?.includes(name), { what: `${name} to be chosen` });
}

/** Adds a free line named `text` through the medication picker's free-entry button. */
export async function addFreeLine(app, text) {
  const search = await app.waitForElement(".med-picker-input input");
  await search.type(text);
  await clickButton(app, `Ajouter « ${text} » comme médicament libre`, ".med-free");
  await app.waitFor(async () => (await lineNames(app)).includes(text), { what: `the free line ${text}` });
}

/** The "Imprimer" button on the row of the list on screen that shows `number`. */
export function printButtonOfRow(app, number) {
  return app.waitFor(
    async () => {
      const el = await app.execute(
        `for (const row of document.querySelectorAll("tr")) {
           if (row.textContent.includes(arguments[0])) return row.querySelector('button[aria-label="Imprimer"]');
         }
         return null;`,
        number,
      );
      return el ? app.elementOf(el) : null;
    },
    { what: `the row of ${number}` },
  );
}

/**
 * From now on window.velmoraPrintsEnded counts, from 0, the prints the page
 * hears ended; the test build's next print dialog answers "Annuler" when
 * `cancel` is set, else "Imprimer".
 */
export async function countPrints(app, { cancel = false } = {}) {
  await app.execute(
    `if (window.velmoraPrintsEnded === undefined) {
       window.addEventListener(arguments[1], () => { window.velmoraPrintsEnded += 1; });
     }
     window.velmoraPrintsEnded = 0;
     window.velmoraPrintCancel = arguments[0];`,
    cancel,
    HOST_EVENTS.printEnded,
  );
}

/** Clicks "Imprimer" on the row of the list on screen that shows `number`, its print counted as countPrints says. */
export async function clickPrintOnRow(app, number, { cancel = false } = {}) {
  const button = await printButtonOfRow(app, number);
  await countPrints(app, { cancel });
  await button.click();
}

/** Waits until the page has heard the one print counted since countPrints end. */
export async function printEnded(app) {
  await app.waitFor(() => app.execute("return window.velmoraPrintsEnded === 1"), { what: "the page to hear printing ended", timeout: 30000 });
}
