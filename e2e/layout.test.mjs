// What the real window draws at its first size, 1400 × 900, measured rather
// than looked at: the data card's counters keep their labels inside their
// cells, a patients row's chevron sits on the line of its action icons, and
// the certificate editor's preview shows the whole birth date and the
// doctor's name on one line, as the printed sheet does.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";

import { startApp } from "./driver.mjs";
import { clickButton, commandValue, protectWithPin, rendered } from "./screen.mjs";

const PIN = "261593";
const DOCTOR = "Dr Karim Ben Youssef El Haddad";

describe("the window's layout at 1400 × 900", () => {
  let app;
  before(async () => {
    app = await startApp();
    await rendered(app);
    const profile = await commandValue(app, "get_profile", {});
    await commandValue(app, "save_profile", { profile: { ...profile, doctorName: DOCTOR, specialty: "Médecine générale", paperSize: "A4" } });
    // The page reads the profile when it starts.
    await app.execute("location.reload();");
    await rendered(app);
    await protectWithPin(app, PIN);
    await app.setWindowSize(1400, 900);
    const today = new Date().toISOString().slice(0, 10);
    // September makes the longest French date.
    const patient = await commandValue(app, "create_patient", { input: { firstName: "Amel", lastName: "Ben Salah", birthDate: "1958-09-25", sex: "F" } });
    await commandValue(app, "save_certificate", {
      input: { patientId: patient.id, kind: "repos", date: today, startDate: today, endDate: today, reason: "Grippe", notes: null, doctorSnapshot: null },
    });
  });
  after(() => app?.quit());

  test("the data card's counters keep their labels inside their cells", async () => {
    await clickButton(app, "Paramètres", ".sidebar button");
    await app.waitForElement(".data-stats span");
    const overflowing = await app.execute(
      `return [...document.querySelectorAll(".data-stats > div")]
         .filter((cell) => { const c = cell.getBoundingClientRect(), l = cell.querySelector("span").getBoundingClientRect(); return l.left < c.left || l.right > c.right; })
         .map((cell) => cell.textContent);`,
    );
    assert.deepEqual(overflowing, []);
  });

  test("a patients row's chevron sits on the line of its action icons", async () => {
    await clickButton(app, "Patients", ".sidebar button");
    await app.waitForElement(".data-table tbody tr .row-chevron");
    const middles = await app.execute(
      `const actions = document.querySelector(".data-table tbody tr .row-actions");
       const middle = (e) => { const r = e.getBoundingClientRect(); return r.top + r.height / 2; };
       return [middle(actions.querySelector("button")), middle(actions.querySelector(".row-chevron"))];`,
    );
    assert.ok(Math.abs(middles[0] - middles[1]) <= 1, `the button's middle at ${middles[0]}, the chevron's at ${middles[1]}`);
  });

  test("the certificate preview shows the whole birth date and the doctor's name on one line", async () => {
    await clickButton(app, "Certificats", ".sidebar button");
    await (await app.waitForElement(".certificates-table tbody tr .person-cell strong")).click();
    await app.waitForElement(".preview-canvas .cert-patient strong");
    const preview = await app.execute(
      `const cut = [...document.querySelectorAll(".preview-canvas .cert-patient strong")].filter((s) => s.scrollWidth > s.clientWidth).map((s) => s.textContent);
       const name = document.querySelector(".preview-canvas .sheet-signature-name");
       const range = document.createRange();
       range.selectNodeContents(name);
       return { cut, name: name.textContent, lines: range.getClientRects().length };`,
    );
    assert.deepEqual(preview, { cut: [], name: DOCTOR, lines: 1 });
  });
});
