// Starts of the program itself: a start that cannot go on shows why in a
// dialog and ends with status 1, leaving the files as they were; a second
// start on the same data folder brings the first copy forward and ends
// without opening the database; the window's frame stays light under a dark
// theme.
//
// The test build writes each dialog's texts to standard error once the dialog
// is on screen, and a line when the setup step opens the database.
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import { createHash, randomBytes } from "node:crypto";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { describe, test } from "node:test";

import { removeHome, startApp } from "./driver.mjs";

const BINARY = process.env.VELMORA_BINARY;
const DIALOG = /velmora: dialog shown: (.*)\n([^]*?)\nvelmora: end of dialog\n/;
const OPENS_DATABASE = "velmora: setup step: opening the database";

const sha256 = (bytes) => createHash("sha256").update(bytes).digest("hex");

/** Starts the program directly (no WebDriver) with `env` over the test's own. */
function launch(env) {
  const child = spawn(BINARY, [], { env: { ...process.env, ...env }, stdio: ["ignore", "ignore", "pipe"] });
  let stderr = "";
  child.stderr.on("data", (d) => (stderr += d));
  const exited = new Promise((resolve) => child.once("exit", (code, signal) => resolve({ code, signal })));
  return { child, stderr: () => stderr, exited };
}

async function waitFor(fn, what, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const v = fn();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

/** A temporary home: {home, env} with XDG folders under it. */
function freshHome() {
  const home = mkdtempSync(join(tmpdir(), "velmora-start-"));
  const env = {
    HOME: home,
    XDG_DATA_HOME: join(home, "data"),
    XDG_CACHE_HOME: join(home, "cache"),
    XDG_CONFIG_HOME: join(home, "config"),
  };
  return { home, env, dataDir: join(home, "data", "com.velmora.app") };
}

describe("a start that cannot go on", () => {
  const cases = [
    {
      name: "a database file of random bytes",
      lay(dataDir) {
        mkdirSync(join(dataDir, "backups"), { recursive: true });
        writeFileSync(join(dataDir, "tressolane.db"), randomBytes(64 * 1024));
        return join(dataDir, "tressolane.db");
      },
      file: (dataDir) => join(dataDir, "tressolane.db"),
    },
    {
      name: "a database cut short after its header",
      lay(dataDir) {
        mkdirSync(join(dataDir, "backups"), { recursive: true });
        const header = Buffer.alloc(100);
        header.write("SQLite format 3\0");
        header.writeUInt16BE(4096, 16);
        writeFileSync(join(dataDir, "tressolane.db"), Buffer.concat([header, randomBytes(300)]));
        return join(dataDir, "tressolane.db");
      },
      file: (dataDir) => join(dataDir, "tressolane.db"),
    },
    {
      name: "backups being a plain file",
      lay(dataDir) {
        mkdirSync(dataDir, { recursive: true });
        writeFileSync(join(dataDir, "backups"), "not a folder");
        return join(dataDir, "backups");
      },
      file: (dataDir) => join(dataDir, "backups"),
      // The system's own words for it, in whatever language the desktop has.
      message: (m) => !m.includes("File exists") && !m.includes("Le fichier existe"),
    },
    {
      name: "the data folder being a plain file",
      lay(dataDir) {
        mkdirSync(dirname(dataDir), { recursive: true });
        writeFileSync(dataDir, "not a folder");
        return dataDir;
      },
      file: (dataDir) => dataDir,
    },
    {
      name: "no data folder at all",
      lay() {
        return null;
      },
      env: { HOME: "", XDG_DATA_HOME: "relative/path" },
      file: () => null,
      message: (m) => m === "Dossier de données introuvable : ni XDG_DATA_HOME ni HOME ne désignent un dossier absolu",
    },
  ];

  for (const c of cases) {
    test(`${c.name}: shows the dialog, ends with status 1 and leaves the file as it was`, async () => {
      const { home, env, dataDir } = freshHome();
      try {
        const laid = c.lay(dataDir);
        const before = laid ? sha256(readFileSync(laid)) : null;
        const run = launch({ ...env, ...c.env });
        const shown = await waitFor(() => DIALOG.exec(run.stderr()), "the dialog");
        const [, title, text] = shown;
        assert.equal(title, "Velmora");
        const [primary, ...rest] = text.split("\n");
        const secondary = rest.join("\n");
        assert.equal(primary, "Velmora n'a pas pu démarrer.");
        const parts = secondary.split("\n\n");
        assert.ok(parts[0].length > 0, "the failed step's message");
        if (c.message) assert.ok(c.message(parts[0]), parts[0]);
        const file = c.file(dataDir);
        if (file) assert.equal(parts[1], `Fichier : ${file}`);
        assert.equal(parts.at(-1), "Vos données ont été laissées telles quelles.");
        assert.equal(parts.length, file ? 3 : 2, secondary);
        assert.ok(!run.stderr().includes("Aborted"), run.stderr());

        // Closing it (here as a session ending the process would) ends the
        // start with the failure's status.
        run.child.kill("SIGTERM");
        assert.deepEqual(await run.exited, { code: 1, signal: null });
        if (laid) assert.equal(sha256(readFileSync(laid)), before);
      } finally {
        removeHome(home);
      }
    });
  }
});

describe("a second start on the same data folder", () => {
  test("brings the first copy forward and ends, without opening the database", async () => {
    const app = await startApp();
    try {
      await app.waitFor(() => app.execute("return document.getElementById('root')?.children.length > 0"), {
        what: "the page to render",
      });
      const second = launch({
        XDG_DATA_HOME: app.dataHome,
        XDG_CACHE_HOME: join(app.home, "cache"),
        XDG_CONFIG_HOME: join(app.home, "config"),
      });
      const ended = await second.exited;
      assert.deepEqual(ended, { code: 0, signal: null }, second.stderr());
      assert.match(second.stderr(), /it was brought to the front/);
      assert.ok(!second.stderr().includes(OPENS_DATABASE), second.stderr());
      assert.ok(!DIALOG.test(second.stderr()), second.stderr());

      // The first copy still answers, on its database.
      assert.equal(await app.title(), "Velmora");
      const status = await app.invoke("get_auth_status");
      assert.equal(status.ok, true, status.error);
      const info = await app.invoke("get_data_info");
      assert.equal(info.ok, true, info.error);
      const log = app.log();
      if (log.includes("velmora:")) {
        // Where the driver passes on the program's standard error.
        assert.equal(log.split(OPENS_DATABASE).length - 1, 1, log);
        assert.match(log, /brought to the front for a later copy/);
      }
    } finally {
      await app.quit();
    }
  });

  test("a copy ended by a kill does not keep the next start out, nor leaves its unfinished writes", async () => {
    const { home, env, dataDir } = freshHome();
    try {
      const first = launch(env);
      await waitFor(() => first.stderr().includes(OPENS_DATABASE), "the first copy's setup step");
      first.child.kill("SIGKILL");
      await first.exited;
      // What a kill during a change of the protection leaves behind.
      const unfinished = join(dataDir, "auth.json.tmp-k1LLed");
      writeFileSync(unfinished, '{"version":1,"enab');
      const next = launch(env);
      await waitFor(() => next.stderr().includes(OPENS_DATABASE), "the next copy's setup step");
      await waitFor(() => !existsSync(unfinished), "the unfinished write to be removed");
      next.child.kill("SIGTERM");
      await next.exited;
    } finally {
      removeHome(home);
    }
  });
});

describe("the window's frame", () => {
  test("stays light under a dark theme (the shell's theme test, on this display)", () => {
    const tests = join(dirname(BINARY), "velmora_shell_tests");
    const run = spawnSync(tests, ["--gtest_filter=FrameTheme.*"], { encoding: "utf8", env: process.env });
    assert.equal(run.status, 0, run.stdout + run.stderr);
    assert.match(run.stdout, /\[ {2}PASSED {2}\] 1 test/);
    assert.ok(!run.stdout.includes("SKIPPED"), run.stdout);
  });
});
