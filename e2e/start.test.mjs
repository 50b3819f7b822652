// Starts of the program itself: a start that cannot go on shows why in a
// dialog and ends with status 1, leaving the files as they were; a second
// start on the same data folder brings the first copy forward and ends
// without opening the database, and from a launcher brings its window over
// the others; a page process that ends has its page loaded again, and one
// that ends again at once ends the program with the dialog; the window's
// class is the menu entry's, and its frame stays light under a dark theme.
//
// The test build writes each dialog's texts to standard error once the dialog
// is on screen, and a line when the setup step opens the database.
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import { createHash, randomBytes } from "node:crypto";
import { chmodSync, copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, symlinkSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { describe, test } from "node:test";

import { removeHome, startApp } from "./driver.mjs";
import { freshHome, launch, waitFor } from "./poll.mjs";
import { processes, programOutput } from "./processes.mjs";

const BINARY = process.env.VELMORA_BINARY;
const DIALOG = /velmora: dialog shown: (.*)\n([^]*?)\nvelmora: end of dialog\n/;
const OPENS_DATABASE = "velmora: setup step: opening the database";
const PAGE_LOADED = "velmora: the page is loaded";

const sha256 = (bytes) => createHash("sha256").update(bytes).digest("hex");

/** Waits for a copy started by `launch` to open its database; a wait that runs out quotes what it printed. */
const setupStep = (copy, which) =>
  waitFor(() => copy.stderr().includes(OPENS_DATABASE), () => `${which}'s setup step; it said:\n${copy.stderr()}`);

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
    // Something in the lock file's place: the start cannot tell whether
    // another copy runs, so it touches nothing, not even what looks like the
    // remains of a killed backup (it may be another copy's, under way).
    ...["a folder", "a link to a file"].map((kind) => ({
      name: `the lock file being ${kind}`,
      lay(dataDir) {
        mkdirSync(join(dataDir, "backups"), { recursive: true });
        const lock = join(dataDir, "velmora.lock");
        if (kind === "a folder") mkdirSync(lock);
        else {
          writeFileSync(join(dataDir, "elsewhere.lock"), "");
          symlinkSync(join(dataDir, "elsewhere.lock"), lock);
        }
        const copy = join(dataDir, "backups", ".unfinished-copy-s3cond");
        writeFileSync(copy, "SQLite format 3\0");
        return copy;
      },
      file: (dataDir) => join(dataDir, "velmora.lock"),
      message: (m) => m === "Le fichier de verrouillage des données n'est pas un fichier ordinaire.",
      opensNothing: true,
    })),
    // A disk not plugged in: the folder the link leads to is there (an empty
    // mount point), its file is not. No new, empty database is made there.
    {
      name: "tressolane.db a link to a disk not plugged in",
      lay(dataDir) {
        mkdirSync(join(dataDir, "..", "unplugged"), { recursive: true });
        mkdirSync(dataDir);
        symlinkSync(join(dataDir, "..", "unplugged", "tressolane.db"), join(dataDir, "tressolane.db"));
        return null;
      },
      file: (dataDir) => join(dataDir, "tressolane.db"),
      message: (m, dataDir) =>
        m === `Le fichier de la base de données ${join(dataDir, "tressolane.db")} est introuvable : le disque qui le contient est-il branché ?`,
      leaves(dataDir) {
        assert.deepEqual(readdirSync(join(dataDir, "..", "unplugged")), []);
        // Beside the link, only the running program's own lock and socket.
        assert.deepEqual(readdirSync(dataDir).sort(), ["tressolane.db", "velmora.lock", "velmora.sock"]);
      },
    },
    // A file that can be opened only for reading, for root as well: one that
    // a running program executes. The start does not go on read-only.
    {
      name: "a database file that opens only for reading",
      async lay(dataDir, hold) {
        mkdirSync(dataDir, { recursive: true });
        const db = join(dataDir, "tressolane.db");
        copyFileSync("/bin/sleep", db);
        chmodSync(db, 0o755);
        const running = spawn(db, ["60"], { stdio: "ignore" });
        hold(running);
        await new Promise((resolve, reject) => running.once("spawn", resolve).once("error", reject));
        return db;
      },
      file: (dataDir) => join(dataDir, "tressolane.db"),
      message: (m, dataDir) =>
        m ===
        `Le fichier de la base de données ${join(dataDir, "tressolane.db")} ne s'ouvre qu'en lecture seule : ` +
          "rien de ce que vous saisiriez ne serait enregistré. Vérifiez que ce fichier vous appartient et que le " +
          "disque qui le contient accepte l'écriture.",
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
      let held;
      try {
        const laid = await c.lay(dataDir, (child) => (held = child));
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
        if (c.message) assert.ok(c.message(parts[0], dataDir), parts[0]);
        const file = c.file(dataDir);
        if (file) assert.equal(parts[1], `Fichier : ${file}`);
        assert.equal(parts.at(-1), "Vos données ont été laissées telles quelles.");
        assert.equal(parts.length, file ? 3 : 2, secondary);
        assert.ok(!run.stderr().includes("Aborted"), run.stderr());
        if (c.opensNothing) assert.ok(!run.stderr().includes(OPENS_DATABASE), run.stderr());

        // Closing it (here as a session ending the process would) ends the
        // start with the failure's status.
        run.child.kill("SIGTERM");
        assert.deepEqual(await run.exited(), { code: 1, signal: null });
        if (laid) assert.equal(sha256(readFileSync(laid)), before);
        c.leaves?.(dataDir);
      } finally {
        held?.kill();
        removeHome(home);
      }
    });
  }
});

// The backups folder a link to a backup disk that is unplugged, or to a
// file: the program starts as usual, and each backup says what is wrong.
describe("a backups folder that is a link to no folder", () => {
  for (const kind of ["a disk not plugged in", "a file"]) {
    test(`${kind}: the program starts, and a backup is refused with a sentence naming the folder`, async () => {
      let target;
      const app = await startApp({
        prepare(dataHome) {
          const dataDir = join(dataHome, "com.velmora.app");
          mkdirSync(join(dataHome, "disk"), { recursive: true });
          mkdirSync(dataDir, { recursive: true });
          target = join(dataHome, "disk", "backups");
          if (kind === "a file") writeFileSync(target, "not a folder");
          symlinkSync(target, join(dataDir, "backups"));
        },
      });
      try {
        await app.waitForText("Velmora");
        const folder = `Le dossier des sauvegardes ${join(app.dataDir, "backups")}`;
        const problem =
          kind === "a file"
            ? `${folder} n'est pas un dossier : il mène à ${target}, qui n'en est pas un.`
            : `${folder} est introuvable : il mène à ${target}, qui n'existe pas. Le disque qui le contient est-il branché ?`;
        assert.deepEqual(await app.invoke("backup_database"), { ok: false, error: problem });
        const info = await app.invoke("get_data_info");
        assert.equal(info.ok, true, info.error);
        assert.equal(info.value.backupDirProblem, problem);
        assert.equal(existsSync(target), kind === "a file", "nothing is made through the link");
      } finally {
        await app.quit();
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
      const ended = await second.exited();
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
      await setupStep(first, "the first copy");
      first.child.kill("SIGKILL");
      await first.exited();
      // What a kill during a change of the protection, or during a backup,
      // leaves behind.
      const unfinished = join(dataDir, "auth.json.tmp-k1LLed");
      writeFileSync(unfinished, '{"version":1,"enab');
      const unfinishedCopy = join(dataDir, "backups", ".unfinished-copy-k1LLed");
      writeFileSync(unfinishedCopy, "SQLite format 3\0");
      const next = launch(env);
      await setupStep(next, "the next copy");
      await waitFor(() => !existsSync(unfinished), "the unfinished write to be removed");
      await waitFor(() => !existsSync(unfinishedCopy), "the unfinished backup to be removed");
      next.child.kill("SIGTERM");
      await next.exited();
    } finally {
      removeHome(home);
    }
  });
});

/** The X ids of the visible windows named `name`, as xdotool finds them. */
function windowsNamed(name) {
  const found = programOutput("xdotool", ["search", "--onlyvisible", "--name", `^${name}$`]);
  return found.split("\n").filter(Boolean).map(Number);
}

/** The root's windows, top-most first. */
function stackingOrder() {
  const tree = programOutput("xwininfo", ["-root", "-children"]);
  return [...tree.matchAll(/^\s+(0x[0-9a-f]+) /gm)].map((m) => Number(m[1]));
}

describe("a second start from a desktop launcher", () => {
  test("brings the window forward over a window that covers it", async () => {
    const { home, env } = freshHome();
    let cover;
    const first = launch(env);
    try {
      await setupStep(first, "the first copy");
      const window = await waitFor(() => windowsNamed("Velmora")[0], "the window");
      let coverFailure;
      cover = spawn("xmessage", ["-name", "velmora-cover", "-geometry", "3000x3000+0+0", "cover"], { stdio: "ignore" });
      cover.once("error", (e) => (coverFailure = e.code === "ENOENT" ? "xmessage: not found" : `xmessage: ${e.message}`));
      const covering = await waitFor(() => {
        if (coverFailure) throw new Error(coverFailure);
        return windowsNamed("velmora-cover")[0];
      }, "the covering window");
      await waitFor(() => stackingOrder().indexOf(covering) < stackingOrder().indexOf(window), "the cover to be on top");

      const second = launch({ ...env, DESKTOP_STARTUP_ID: "launcher-1234-host-velmora-0_TIME5000" });
      assert.deepEqual(await second.exited(), { code: 0, signal: null }, second.stderr());
      await waitFor(() => {
        const order = stackingOrder();
        return order.indexOf(window) < order.indexOf(covering);
      }, "the window to come over the cover", 5000);
    } finally {
      cover?.kill();
      first.child.kill("SIGTERM");
      await first.exited();
      removeHome(home);
    }
  });
});

/** The web view's page process, by the name the system gives it (cut to 15 characters). */
const PAGE_PROCESS = "WebKitWebProces";

/** The pids of the processes whose parent is `parent` and whose name is `name`. */
function childrenNamed(parent, name) {
  return processes()
    .filter((p) => p.ppid === parent && p.name === name)
    .map((p) => p.pid);
}

describe("a page process that ends", () => {
  test("has its page loaded again; when it ends again at once, the program ends with the start failure's dialog", async () => {
    const { home, env } = freshHome();
    const run = launch(env);
    try {
      // A page process ended while it starts takes the web view down with
      // it, so each is ended once its page is loaded.
      const loads = () => run.stderr().split(PAGE_LOADED).length - 1;
      const page = (except) => childrenNamed(run.child.pid, PAGE_PROCESS).find((pid) => pid !== except);
      await waitFor(() => loads() === 1, "the page to load");
      const first = page();
      process.kill(first, "SIGKILL");
      await waitFor(() => loads() === 2, "the page to load again");
      assert.ok(!DIALOG.test(run.stderr()), run.stderr());
      process.kill(page(first), "SIGKILL");
      const [, title, text] = await waitFor(() => DIALOG.exec(run.stderr()), "the dialog");
      assert.equal(title, "Velmora");
      assert.equal(
        text,
        "Velmora n'a pas pu démarrer.\nL'affichage de la fenêtre s'est arrêté de nouveau aussitôt relancé." +
          "\n\nVos données ont été laissées telles quelles.",
      );
      run.child.kill("SIGTERM");
      assert.deepEqual(await run.exited(), { code: 1, signal: null });
    } finally {
      run.child.kill("SIGKILL");
      removeHome(home);
    }
  });
});

// The menu entry that the package installs, by which the desktop knows the window as the program's.
const MENU_ENTRY = readFileSync(new URL("../host/packaging/com.velmora.app.desktop", import.meta.url), "utf8");

describe("the window's class", () => {
  test("is the one the menu entry names, in both its parts", async () => {
    const { home, env } = freshHome();
    const run = launch(env);
    try {
      await setupStep(run, "the copy");
      const window = await waitFor(() => windowsNamed("Velmora")[0], "the window");
      const wanted = /^StartupWMClass=(.*)$/m.exec(MENU_ENTRY)[1];
      const reported = programOutput("xprop", ["-id", String(window), "WM_CLASS"]).trim();
      assert.equal(reported, `WM_CLASS(STRING) = "${wanted}", "${wanted}"`);
    } finally {
      run.child.kill("SIGTERM");
      await run.exited();
      removeHome(home);
    }
  });
});

describe("the window's frame", () => {
  test("stays light under a dark theme, and its caret stands still when idle (the shell's tests that need this display)", () => {
    const tests = join(dirname(BINARY), "velmora_shell_tests");
    const run = spawnSync(tests, ["--gtest_filter=FrameTheme.*:CaretBlink.*"], { encoding: "utf8", env: process.env });
    assert.equal(run.status, 0, run.stdout + run.stderr);
    assert.match(run.stdout, /\[ {2}PASSED {2}\] 2 tests/);
    assert.ok(!run.stdout.includes("SKIPPED"), run.stdout);
  });
});
