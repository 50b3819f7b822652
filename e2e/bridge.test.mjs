// The command bridge through the real application: the window answers while
// a long command runs, commands sent together answer in order and see each
// other's effects, and the import dialog hands the chosen file itself to the
// host (a file that can no longer be read says so in French).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { after, before, describe, test } from "node:test";
import { setTimeout as sleep } from "node:timers/promises";

import { startApp } from "./driver.mjs";
import { clickButton, protectWithPin, rendered } from "./screen.mjs";

const MAKE_DUMP = join(dirname(process.env.VELMORA_BINARY ?? "."), "make_dump");

// A dump of just under `mib` MiB (a file the page sends is 100 MiB at most)
// built in the page, one row per INSERT, kept as
// window.bigDump (its text) and window.bigDumpBlob; answers its row count.
function makeDumpInPage(app, mib) {
  return app.execute(
    `const row = "INSERT INTO public.e2_pat (pat_id, pat_lastname, pat_firstname, pat_birthdate) VALUES (1, 'Trabelsi', 'Amel', '1980-05-03');\\n";
     const rows = Math.floor((arguments[0] * 1048576) / row.length);
     window.bigDump = row.repeat(rows);
     window.bigDumpBlob = new Blob([window.bigDump]);
     return rows;`,
    mib,
  );
}

function previewOf(rows) {
  // Every row has the same legacy id: the first is new, the others update it.
  return {
    total: rows,
    newCount: 1,
    updateCount: rows - 1,
    duplicateNames: rows - 1,
    incompleteNames: 0,
    invalidDates: 0,
    reusedLegacyIds: 0,
    notes: [],
  };
}

describe("the command bridge", () => {
  let app;
  let rows;
  before(async () => {
    app = await startApp();
    await rendered(app);
    rows = await makeDumpInPage(app, 100);
  });
  after(() => app?.quit());

  test("a trivial page script answers while a long command runs", async () => {
    await app.execute(
      `window.longDone = false;
       window.longAnswer = window.velmoraBridge.invoke("preview_patients_sql", {}, { body: window.bigDumpBlob })
         .finally(() => { window.longDone = true; });`,
    );
    // Time for the request to reach the host. Every script passes through the
    // window's main loop: were the command run there, this one could only
    // answer once the command had.
    await sleep(300);
    assert.equal(await app.execute("return window.longDone;"), false, "the script waited for the long command");
    assert.deepEqual(await app.evaluate("return window.longAnswer;"), { ok: true, value: previewOf(rows) });
  });

  test("a file sent as the body gives the answer of its text sent as an argument", async () => {
    // Arguments are held to 16 MiB: the text sent as one is a smaller dump.
    const smallRows = await app.execute(
      `const row = "INSERT INTO public.e2_pat (pat_id, pat_lastname, pat_firstname, pat_birthdate) VALUES (1, 'Trabelsi', 'Amel', '1980-05-03');\\n";
       window.smallDump = row.repeat(Math.floor((15 * 1048576) / row.length));
       return window.smallDump.split("\\n").length - 1;`,
    );
    const asArgument = await app.evaluate('return window.velmoraBridge.invoke("preview_patients_sql", { sql: window.smallDump });');
    assert.deepEqual(asArgument, { ok: true, value: previewOf(smallRows) });
    assert.deepEqual(
      await app.evaluate('return window.velmoraBridge.invoke("preview_patients_sql", {}, { body: new Blob([window.smallDump]) });'),
      asArgument,
    );
    assert.deepEqual(
      await app.evaluate('return window.velmoraBridge.invoke("preview_patients_sql", {}, { body: window.bigDumpBlob });'),
      { ok: true, value: previewOf(rows) },
    );
  });

  test("commands sent together answer in the order they were sent, each seeing the earlier ones", async () => {
    const answers = await app.evaluate(
      `const order = [];
       const bridge = window.velmoraBridge;
       const sent = [
         bridge.invoke("preview_patients_sql", {}, { body: window.bigDumpBlob }).then(() => order.push("preview")),
         bridge.invoke("create_patient", { input: { firstName: "Amel", lastName: "Trabelsi" } }).then(() => order.push("create")),
         bridge.invoke("get_stats", {}).then((s) => { order.push("stats"); return s.patientCount; }),
         bridge.invoke("list_patients", {}).then((p) => { order.push("list"); return p.total; }),
       ];
       return Promise.all(sent).then((values) => ({ order, patientCount: values[2], listed: values[3] }));`,
    );
    assert.deepEqual(answers, {
      ok: true,
      value: { order: ["preview", "create", "stats", "list"], patientCount: 1, listed: 1 },
    });
  });

  test("a body is refused by a command that takes none, and nothing runs", async () => {
    const refused = await app.evaluate(
      `return window.velmoraBridge.invoke("create_patient", { input: { firstName: "Sami", lastName: "Ben Salah" } },
         { body: new Blob(["x"]) });`,
    );
    assert.deepEqual(refused, { ok: false, error: "command `create_patient` takes no request body" });
    const listed = await app.invoke("list_patients", { query: "Sami" });
    assert.equal(listed.value.total, 0);
  });

  test("a file sent in parts is joined byte for byte, a character cut between two parts included", async () => {
    // The file travels in parts of 2 MiB: a comment fills the first part so
    // that the "É" of the name begins on its last byte. Sent as a Blob, then
    // as bytes the page holds (the import dialog's form).
    const answer = await app.evaluate(
      `return (async () => {
       const part = 2 * 1048576;
       const dumpOf = (id, firstName) => {
         const head = "INSERT INTO public.e2_pat (pat_id, pat_lastname, pat_firstname) VALUES (" + id + ", '";
         const filler = "-- " + "x".repeat(part - 1 - head.length - 4) + "\\n";
         return new Blob([filler, head, "Éloi', '" + firstName + "');\\n"]);
       };
       const bridge = window.velmoraBridge;
       const blob = dumpOf(900001, "Zoé");
       const bytes = await dumpOf(900002, "Noé").arrayBuffer();
       await bridge.invoke("import_patients_sql", {}, { body: blob });
       await bridge.invoke("import_patients_sql", {}, { body: bytes });
       const listed = await bridge.invoke("list_patients", { query: "loi" });
       return { sizes: [blob.size, bytes.byteLength], names: listed.items.map((p) => p.lastName + " " + p.firstName).sort() };
       })();`,
    );
    assert.equal(answer.ok, true, answer.error);
    for (const size of answer.value.sizes) assert.ok(size > 2 * 1048576, size);
    assert.deepEqual(answer.value.names, ["Éloi Noé", "Éloi Zoé"]);
  });

  test("no accessor a page script puts on Object.prototype sees the key", async () => {
    // Setters for the headers the bridge writes and getters for what fetch
    // reads of its options: each notes every object it meets that holds the
    // key's header, or headers at all.
    const answer = await app.evaluate(
      `return (async () => {
       const met = [];
       const names = ["Content-Type", "X-Velmora-Key", "X-Velmora-Part", "X-Velmora-Args", "headers",
         "signal", "mode", "credentials", "redirect", "referrer", "integrity", "keepalive", "window",
         "duplex", "priority", "body", "method", Symbol.iterator];
       const note = (self, name) => {
         if (self !== null && typeof self === "object" && (Object.hasOwn(self, "X-Velmora-Key") || Object.hasOwn(self, "headers"))) {
           met.push(String(name.toString()));
         }
       };
       for (const name of names) {
         Object.defineProperty(Object.prototype, name, {
           configurable: true,
           get() { note(this, name); return undefined; },
           set(value) { note(this, name); Object.defineProperty(this, name, { value, writable: true, enumerable: true, configurable: true }); },
         });
       }
       try {
         const bridge = window.velmoraBridge;
         const stats = await bridge.invoke("get_stats", {});
         const row = "INSERT INTO public.e2_pat (pat_id, pat_lastname, pat_firstname) VALUES (1, 'Trabelsi', 'Amel');\\n";
         const small = await bridge.invoke("preview_patients_sql", {}, { body: new Blob([row]) });
         const parted = await bridge.invoke("preview_patients_sql", {}, { body: new Blob(["-- " + "x".repeat(5 * 1048576) + "\\n", row]) });
         return { met, answered: [typeof stats.patientCount, small.total, parted.total] };
       } finally {
         for (const name of names) delete Object.prototype[name];
       }
       })();`,
    );
    assert.equal(answer.ok, true, answer.error);
    assert.deepEqual(answer.value, { met: [], answered: ["number", 1, 1] });
  });
});

describe("the import dialog", () => {
  let app;
  let folder;
  before(async () => {
    folder = mkdtempSync(join(tmpdir(), "velmora-dumps-"));
    app = await startApp();
    await rendered(app);
  });
  after(async () => {
    await app?.quit();
    rmSync(folder, { recursive: true, force: true });
  });

  async function openDialog() {
    await protectWithPin(app, "482915");
    await clickButton(app, "Patients", ".sidebar button");
    await clickButton(app, "Importer un dump SQL", ".page-header-actions button");
    await app.waitForText("Importer des patients depuis un dump SQL");
  }

  test("previews and imports a dump picked in the dialog", async () => {
    const dump = join(folder, "patients.sql");
    execFileSync(MAKE_DUMP, ["--mib", "1", "--rows-per-insert", "1", "--output", dump], { stdio: "ignore" });
    await openDialog();
    await (await app.find("input[data-testid=dump-file]")).type(dump);
    await app.waitForElement(".import-stats");
    const detected = await app.execute("return document.querySelector('.import-stats strong').textContent;");
    await clickButton(app, "Importer les patients", ".modal button");
    await app.waitForText("Import terminé");
    const listed = await app.invoke("list_patients", { limit: 1 });
    assert.equal(listed.value.total.toLocaleString("fr-FR"), detected);
  });

  test("a file changed on the disk after its preview imports what the preview analysed", async () => {
    const dump = join(folder, "changed.sql");
    execFileSync(MAKE_DUMP, ["--mib", "1", "--rows-per-insert", "10", "--output", dump], { stdio: "ignore" });
    await (await app.find("input[data-testid=dump-file]")).type(dump);
    await app.waitForElement(".import-stats");
    const detected = await app.execute("return document.querySelector('.import-stats strong').textContent;");
    execFileSync(MAKE_DUMP, ["--mib", "2", "--rows-per-insert", "10", "--output", dump], { stdio: "ignore" });
    await clickButton(app, "Importer les patients", ".modal button");
    await app.waitForText("Import terminé");
    await app.waitForText(` sur ${detected} patient(s) lus.`);
    rmSync(dump);
  });
});
