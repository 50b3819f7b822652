// The protection journeys through the real application: first use, restart
// and unlock, the lockout after five wrong codes, and the sidebar's lock.
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { after, before, describe, test } from "node:test";

import { startApp } from "./driver.mjs";
import { rendered } from "./screen.mjs";

const GOOD_PIN = "482915";
const WRONG_PIN = "739164";

async function typeInto(app, css, text) {
  const field = await app.waitForElement(css);
  await field.clear();
  await field.type(text);
}

/** The text of the first element matching `css`, or null. */
function textOf(app, css) {
  return app.execute("const e = document.querySelector(arguments[0]); return e ? e.textContent : null;", css);
}

async function chooseFirstPin(app, pin) {
  const [code, again] = await app.findAll(".credentials-form .form-grid input");
  for (const field of [code, again]) {
    await field.clear();
    await field.type(pin);
  }
  await (await app.findByText("Activer la protection", "button")).click();
}

/** A started application whose protection file is the one given. */
function startWithProtection(authText) {
  return startApp({
    prepare(dataHome) {
      const dir = join(dataHome, "com.velmora.app");
      mkdirSync(dir, { recursive: true, mode: 0o700 });
      writeFileSync(join(dir, "auth.json"), authText, { mode: 0o600 });
    },
  });
}

// One first use whose protection file the later journeys start from, so that
// each of them is a fresh start of the program on an existing protection.
let protectedAuthText;

describe("first use", () => {
  let app;
  before(async () => {
    app = await startApp();
    await rendered(app);
  });
  after(() => app?.quit());

  test("asks for a code, shows the host's refusal and opens the frame with a good PIN", async () => {
    await app.waitForText("Protégez l'accès à Velmora");
    assert.equal(await app.execute("return document.querySelector('.sidebar') === null"), true);

    await chooseFirstPin(app, "1234");
    await app.waitForElement(".credentials-form .alert-danger");
    assert.equal(
      await textOf(app, ".credentials-form .alert-danger"),
      "Ce code PIN est trop simple. Choisissez une combinaison moins évidente.",
    );

    await chooseFirstPin(app, GOOD_PIN);
    await app.waitForElement(".app-shell .sidebar");
    assert.equal(await textOf(app, ".nav-item-active"), "Tableau de bord");
    assert.ok(await app.find("button[aria-label=\"Verrouiller l'application\"]"));

    protectedAuthText = readFileSync(join(app.dataDir, "auth.json"), "utf8");
    const record = JSON.parse(protectedAuthText);
    assert.equal(record.enabled, true);
    assert.equal(record.method, "pin");
    assert.match(record.hash, /^\$argon2id\$/);
    assert.equal(protectedAuthText.includes(GOOD_PIN), false);
  });
});

describe("restart and unlock", () => {
  let app;
  before(async () => {
    assert.ok(protectedAuthText, "the first-use journey left no protection file");
    app = await startWithProtection(protectedAuthText);
    await rendered(app);
  });
  after(() => app?.quit());

  test("shows the remaining attempts for a wrong code and unlocks with the right one", async () => {
    await app.waitForText("Déverrouillez Velmora");
    await typeInto(app, "input.auth-pin-input", WRONG_PIN);
    await (await app.findByText("Déverrouiller", "button")).click();
    await app.waitForText("Code incorrect. 4 tentatives restantes.");
    assert.equal(await app.execute("return document.querySelector('input.auth-pin-input').value"), "");

    // The keypad types the right code.
    for (const digit of GOOD_PIN) await (await app.findByText(digit, ".pin-pad button")).click();
    await (await app.find("button[aria-label='Valider le code PIN']")).click();
    await app.waitForText("Accès déverrouillé.");
    await app.waitForElement(".app-shell .sidebar");
    assert.equal(await textOf(app, ".nav-item-active"), "Tableau de bord");
  });

  test("locks at once with the sidebar's lock button and gives the page back after unlocking", async () => {
    await (await app.findByText("Médicaments", "button")).click();
    await app.waitFor(async () => (await textOf(app, ".nav-item-active")) === "Médicaments", { what: "the medications page" });

    await (await app.find("button[aria-label=\"Verrouiller l'application\"]")).click();
    await app.waitForText("Application verrouillée.");
    // The frame stays, hidden and out of reach under the unlock screen.
    assert.equal(await app.execute("const f = document.querySelector('.app-shell'); return f.getAttribute('aria-hidden') === 'true' && f.closest('[inert]') !== null && getComputedStyle(f).visibility === 'hidden'"), true);
    assert.ok(await app.find("input.auth-pin-input"));

    await typeInto(app, "input.auth-pin-input", GOOD_PIN);
    await (await app.findByText("Déverrouiller", "button")).click();
    await app.waitForElement(".app-shell:not([aria-hidden]) .sidebar");
    assert.equal(await textOf(app, ".nav-item-active"), "Médicaments");
  });
});

describe("five wrong codes", () => {
  let app;
  before(async () => {
    assert.ok(protectedAuthText, "the first-use journey left no protection file");
    app = await startWithProtection(protectedAuthText);
    await rendered(app);
  });
  after(() => app?.quit());

  test("lock the screen with a countdown and every key disabled", async () => {
    await app.waitForText("Déverrouillez Velmora");
    for (let attempt = 1; attempt <= 5; attempt++) {
      await app.waitFor(() => app.execute("return !document.querySelector('input.auth-pin-input').disabled"), {
        what: `the field before attempt ${attempt}`,
      });
      await typeInto(app, "input.auth-pin-input", WRONG_PIN);
      await (await app.findByText("Déverrouiller", "button")).click();
      if (attempt < 5) await app.waitForText(`Code incorrect. ${5 - attempt} tentative`);
    }
    // The host's refusal comes first; the warning follows with the fresh status.
    await app.waitForElement(".alert-warning");
    const countdown = await textOf(app, ".alert-warning .alert-content div strong");
    assert.match(countdown, /^(1:00|0:5\d)$/);

    const state = await app.execute(`return {
      field: document.querySelector('input.auth-pin-input').disabled,
      submit: [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Déverrouiller').disabled,
      keys: [...document.querySelectorAll('.pin-pad button')].map((b) => b.disabled),
    };`);
    assert.equal(state.field, true);
    assert.equal(state.submit, true);
    assert.equal(state.keys.length, 12);
    assert.ok(state.keys.every(Boolean));

    await app.waitFor(async () => (await textOf(app, ".alert-warning .alert-content div strong")) !== countdown, {
      what: "the countdown to move",
      timeout: 5000,
    });

    const record = JSON.parse(readFileSync(join(app.dataDir, "auth.json"), "utf8"));
    assert.equal(record.failedAttempts, 5);
    assert.notEqual(record.lockedUntil, null);
  });
});
