// The end of the program and what it leaves on disk. Doctors copy
// tressolane.db alone to move to a new computer or to keep a copy: after the
// window is closed (or the program is asked to end, as a logout does) the
// file alone holds every saved row, with no -wal or -shm beside it. A start
// that fails leaves the file and the log beside it byte for byte as they
// were, even when that log belongs to another copy of the file (a backup put
// back by hand).
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { createHash } from "node:crypto";
import { copyFileSync, existsSync, mkdtempSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { describe, test } from "node:test";

import { removeHome, startApp } from "./driver.mjs";
import { freshHome, launch, waitFor } from "./poll.mjs";
import { processes } from "./processes.mjs";

const DIALOG = /velmora: dialog shown: (.*)\n([^]*?)\nvelmora: end of dialog\n/;
const OPENS_DATABASE = "velmora: setup step: opening the database";

const sha256 = (bytes) => createHash("sha256").update(bytes).digest("hex");

/** The program the driver started for `app`: its pid. */
function programOf(app) {
  const found = processes().find((p) => p.ppid === app.driver.pid && p.name === "velmora");
  assert.ok(found, "the program runs under the driver");
  return found.pid;
}

const isRunning = (pid) => processes().some((p) => p.pid === pid);

/** Rows of `sql` read from `file` alone by the sqlite3 program, one line each. */
function rowsOf(file, sql) {
  const run = spawnSync("sqlite3", ["-readonly", file, sql], { encoding: "utf8" });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout.split("\n").filter(Boolean);
}

async function ok(app, command, args) {
  const answer = await app.invoke(command, args);
  assert.equal(answer.ok, true, `${command}: ${answer.error}`);
  return answer.value;
}

/** A day of work: `count` patients, each with a prescription. */
async function aDayOfWork(app, day, count) {
  const names = [];
  for (let i = 1; i <= count; i++) {
    const lastName = `Jour${day}-${String(i).padStart(2, "0")}`;
    const patient = await ok(app, "create_patient", { input: { firstName: "Hélène", lastName } });
    await ok(app, "save_prescription", {
      input: {
        patientId: patient.id,
        date: "2025-03-10",
        status: "final",
        items: [{ medicationName: "AMOXICILLINE 500 mg", posology: "1 gélule 3 fois par jour" }],
      },
    });
    names.push(`Hélène ${lastName}`);
  }
  return names;
}

/** Copies tressolane.db alone, as a doctor does, and reads every saved row from the copy. */
function savedInTheFileAlone(dataDir) {
  const folder = mkdtempSync(join(tmpdir(), "velmora-copy-"));
  const copy = join(folder, "tressolane.db");
  copyFileSync(join(dataDir, "tressolane.db"), copy);
  const patients = rowsOf(copy, "SELECT first_name || ' ' || last_name FROM patients ORDER BY last_name");
  const prescriptions = rowsOf(copy, "SELECT COUNT(*) FROM prescriptions")[0];
  const items = rowsOf(copy, "SELECT COUNT(*) FROM prescription_items")[0];
  removeHome(folder);
  return { patients, prescriptions: Number(prescriptions), items: Number(items) };
}

describe("the end of the program", () => {
  test("closing the window leaves every saved row in tressolane.db alone, day after day", async () => {
    // The data folder carried from one day to the next.
    const kept = mkdtempSync(join(tmpdir(), "velmora-days-"));
    const expected = [];
    try {
      for (const day of [1, 2]) {
        const app = await startApp({
          prepare: (dataHome) => {
            spawnSync("mkdir", ["-p", dataHome]);
            if (day > 1) spawnSync("cp", ["-a", join(kept, "com.velmora.app"), dataHome]);
          },
        });
        try {
          await app.waitForText("Velmora");
          expected.push(...(await aDayOfWork(app, day, 30)));
          assert.ok(existsSync(join(app.dataDir, "tressolane.db-wal")), "the day's work stands in the log while the program runs");
          const program = programOf(app);
          // The window's own close, as the doctor's click on its close button.
          await app.closeWindow();
          await waitFor(() => !isRunning(program), "the program to end");
          assert.ok(!existsSync(join(app.dataDir, "tressolane.db-wal")), "no -wal after the close");
          assert.ok(!existsSync(join(app.dataDir, "tressolane.db-shm")), "no -shm after the close");
          const saved = savedInTheFileAlone(app.dataDir);
          assert.deepEqual(saved.patients, expected);
          assert.equal(saved.prescriptions, expected.length);
          assert.equal(saved.items, expected.length);
          spawnSync("rm", ["-rf", join(kept, "com.velmora.app")]);
          spawnSync("cp", ["-a", app.dataDir, kept]);
        } finally {
          await app.quit();
        }
      }
    } finally {
      removeHome(kept);
    }
  });

  for (const signal of ["SIGTERM", "SIGINT", "SIGHUP"]) {
    test(`${signal} (a logout, a shutdown) ends the program as the close does`, async () => {
      const app = await startApp();
      try {
        await app.waitForText("Velmora");
        const names = await aDayOfWork(app, 1, 5);
        const program = programOf(app);
        process.kill(program, signal);
        await waitFor(() => !isRunning(program), "the program to end");
        assert.ok(!existsSync(join(app.dataDir, "tressolane.db-wal")), "no -wal after the end");
        assert.deepEqual(savedInTheFileAlone(app.dataDir).patients, names);
      } finally {
        await app.quit();
      }
    });
  }
});

describe("a start that fails", () => {
  test("a backup put back by hand over the file, beside an old -wal, is refused and left byte for byte", async () => {
    const { home, env, dataDir } = freshHome("velmora-putback-");
    const db = join(dataDir, "tressolane.db");
    try {
      // A practice's file with a backup, then a morning of work that is
      // still in the log when the program is killed.
      const app = await startApp();
      let backup;
      let program;
      try {
        await app.waitForText("Velmora");
        await aDayOfWork(app, 1, 40);
        backup = await ok(app, "backup_database", {});
        await aDayOfWork(app, 2, 40);
        program = programOf(app);
        spawnSync("mkdir", ["-p", join(home, "data")]);
        process.kill(program, "SIGKILL");
        await waitFor(() => !isRunning(program), "the program to end");
        spawnSync("cp", ["-a", app.dataDir, join(home, "data")]);
      } finally {
        await app.quit();
      }
      assert.ok(existsSync(`${db}-wal`), "the kill left the log");
      // The backup put back by hand over the file; the log stays beside it.
      copyFileSync(join(dataDir, "backups", backup.split("/").at(-1)), db);
      const before = { db: sha256(readFileSync(db)), wal: sha256(readFileSync(`${db}-wal`)) };

      const start = launch(env);
      const shown = await waitFor(() => DIALOG.exec(start.stderr()) || (start.child.exitCode !== null && "ended"), "the start to fail");
      assert.notEqual(shown, "ended", `the start did not fail with a dialog: ${start.stderr()}`);
      assert.ok(start.stderr().includes(OPENS_DATABASE), start.stderr());
      // Closed as a session ending the process would close it.
      start.child.kill("SIGTERM");
      assert.deepEqual(await start.exited(), { code: 1, signal: null });

      const text = shown[2];
      assert.equal(text.split("\n")[0], "Velmora n'a pas pu démarrer.");
      // Whichever step reads the damaged page first says so.
      assert.match(text.split("\n")[1], /^(?:[^:]+ : )?La base de données est endommagée/);
      assert.ok(text.endsWith("Vos données ont été laissées telles quelles."), text);
      assert.deepEqual({ db: sha256(readFileSync(db)), wal: sha256(readFileSync(`${db}-wal`)) }, before);
    } finally {
      removeHome(home);
    }
  });
});
