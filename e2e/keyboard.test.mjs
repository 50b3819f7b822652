// The keyboard journey through the real window, by key presses alone once a
// screen is open: a patient typed in "Nouveau patient" with Tab pressed past
// its last button stays in the dialog and is created; and in the medication
// picker, ArrowDown ten times then Enter adds the option shown highlighted.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { KEYS, startApp } from "./driver.mjs";
import { clickButton, commandValue, lineNames, protectWithPin, rendered, waitForTextOf } from "./screen.mjs";

const PIN = "582047";

/** Where focus is: inside the open dialog or not, and the focused element's name. */
function focusReport(app) {
  return app.execute(`const e = document.activeElement;
    return {
      inDialog: Boolean(e && e.closest(".modal")),
      name: e ? (e.getAttribute("aria-label") || e.textContent.trim() || e.tagName) : null,
    };`);
}

/** Focuses the button reading `text` as Tab would, without a click. */
async function focusButton(app, text, css) {
  const button = await app.waitFor(() => app.findByText(text, css), { what: `the button ${JSON.stringify(text)}` });
  await app.execute("arguments[0].focus();", button);
}

describe("a doctor who works by the keyboard", () => {
  let app;
  before(async () => {
    app = await startApp();
    await rendered(app);
    await protectWithPin(app, PIN);
    await commandValue(app, "create_patient", { input: { firstName: "Yasmine", lastName: "Trabelsi" } });
  });
  after(() => app?.quit());

  test("a patient typed with Tab pressed past the dialog's last button stays in the dialog and is created", async () => {
    await clickButton(app, "Patients", ".sidebar button");
    await waitForTextOf(app, ".page-header h1", "Vos patients");
    await app.waitForText("Yasmine Trabelsi");
    await focusButton(app, "Nouveau patient", ".page-header button");
    await app.press(KEYS.enter);
    await app.waitForElement(".modal");
    // The dialog takes the focus once it is shown, which may be a frame later.
    await app.waitFor(async () => {
      const focus = await focusReport(app);
      return focus.inDialog && focus.name === "INPUT";
    }, { what: "the dialog's first field to take the focus" });

    await app.press("Nadia", KEYS.tab, "Mansour");
    // More Tabs than the dialog has stops, then as many back: focus never leaves it.
    for (let i = 0; i < 16; i++) {
      await app.press(KEYS.tab);
      assert.equal((await focusReport(app)).inDialog, true, `Tab ${i + 1} left the dialog`);
    }
    for (let i = 0; i < 16; i++) {
      await app.press([KEYS.shift, KEYS.tab]);
      assert.equal((await focusReport(app)).inDialog, true, `Shift+Tab ${i + 1} left the dialog`);
    }
    let reached = false;
    for (let i = 0; i < 20 && !reached; i++) {
      await app.press(KEYS.tab);
      reached = (await focusReport(app)).name === "Créer le patient";
    }
    assert.ok(reached, "Tab never reached Créer le patient");
    await app.press(KEYS.enter);

    await app.waitFor(async () => (await app.execute("return [...document.querySelectorAll('h1')].map((h) => h.textContent.trim());")).includes("Nadia Mansour"), {
      what: "the page of Nadia Mansour",
    });
    assert.equal(await app.execute("return document.querySelector('.modal') === null"), true);
    const found = await commandValue(app, "list_patients", { query: "Mansour", limit: 10, offset: 0 });
    assert.deepEqual(
      found.items.map((p) => `${p.firstName} ${p.lastName}`),
      ["Nadia Mansour"],
    );
    assert.equal(await app.execute("return document.activeElement !== document.body && document.activeElement !== null"), true);
  });

  test("ArrowDown ten times then Enter in the medication picker adds the option shown highlighted", async () => {
    await clickButton(app, "Nouvelle ordonnance", ".sidebar button");
    await waitForTextOf(app, ".page-header h1", "Composer l'ordonnance");
    const search = await app.waitForElement(".med-picker-input input");
    await app.execute("arguments[0].focus();", search);
    await app.press("amox");
    // The list must answer the whole of "amox": an answer to "amo" that the
    // debounce let through would be replaced under the arrows, taking the
    // highlight back to the first option.
    const expected = (await commandValue(app, "list_medications", { query: "amox", limit: 18 })).items.map((m) => m.name);
    assert.ok(expected.length > 10, "more than ten medications answer amox");
    await app.waitFor(
      async () => JSON.stringify(await app.execute("return [...document.querySelectorAll('.med-picker-list .med-option strong')].map((s) => s.textContent.trim());")) === JSON.stringify(expected),
      { what: "the answers for amox" },
    );
    for (let i = 0; i < 10; i++) await app.press(KEYS.arrowDown);

    const shown = await app.execute(`const input = document.querySelector(".med-picker-input input");
      const option = document.getElementById(input.getAttribute("aria-activedescendant"));
      const list = option.closest(".med-picker-list").getBoundingClientRect();
      const box = option.getBoundingClientRect();
      return {
        name: option.querySelector("strong").textContent.trim(),
        index: [...option.parentElement.children].indexOf(option),
        inList: box.top >= list.top - 1 && box.bottom <= list.bottom + 1,
        inWindow: box.top >= 0 && box.bottom <= window.innerHeight,
      };`);
    assert.equal(shown.index, 10);
    assert.deepEqual([shown.inList, shown.inWindow], [true, true]);

    await app.press(KEYS.enter);
    await app.waitFor(async () => (await lineNames(app)).length === 1, { what: "the line to be added" });
    assert.deepEqual(await lineNames(app), [shown.name]);
  });
});
