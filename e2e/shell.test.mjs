// The shell's journey: the window and its page, the command bridge and the
// checks that keep every other sender away from the commands, and the
// protection error screen while the protection status can't be read.
import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { chmodSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, rmdirSync, writeFileSync } from "node:fs";
import { join, relative } from "node:path";
import { fileURLToPath } from "node:url";
import { after, before, describe, test } from "node:test";

import { startApp } from "./driver.mjs";

// A command that writes: had any of these requests reached the dispatcher,
// the protection file would exist afterwards.
const WRITING_COMMAND = "setup_auth";
const WRITING_ARGS = { method: "pin", secret: "482915" };

// The page's build output that the program under test embeds.
const DIST = fileURLToPath(new URL("../dist", import.meta.url));

function distFiles(folder = DIST) {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? distFiles(join(folder, entry.name)) : [join(folder, entry.name)],
  );
}

const sha256 = (bytes) => createHash("sha256").update(bytes).digest("hex");

// What the scheme answers for `path`: status, content type and SHA-256.
const FETCH_DIGEST = `return fetch(arguments[0]).then(async (r) => {
  const digest = await crypto.subtle.digest("SHA-256", await r.arrayBuffer());
  const hex = Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, "0")).join("");
  return { status: r.status, type: r.headers.get("Content-Type"), sha256: hex };
});`;

describe("the main window", () => {
  let app;
  before(async () => {
    app = await startApp();
    await app.waitFor(() => app.execute("return document.getElementById('root')?.children.length > 0"), {
      what: "the page to render",
    });
  });
  after(() => app?.quit());

  test("is titled Velmora and shows the embedded page", async () => {
    // The page renders its first element before its text.
    await app.waitForText("Velmora");
    assert.equal(await app.title(), "Velmora");
    assert.match(await app.url(), /^velmora:\/\/localhost\//);
    assert.equal(await app.execute("return document.documentElement.lang"), "fr");
  });

  test("serves each embedded file byte for byte with its content type", async () => {
    const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".woff2": "font/woff2" };
    const files = distFiles();
    assert.ok(files.length > 0);
    for (const file of files) {
      const path = "/" + relative(DIST, file);
      const answer = await app.evaluate(FETCH_DIGEST, path);
      assert.equal(answer.ok, true, `${path}: ${answer.error}`);
      assert.equal(answer.value.status, 200, path);
      assert.equal(answer.value.sha256, sha256(readFileSync(file)), path);
      const ext = path.slice(path.lastIndexOf("."));
      if (types[ext]) assert.equal(answer.value.type, types[ext], path);
    }
  });

  test("answers the page for the root and for paths that name no file", async () => {
    const page = sha256(readFileSync(join(DIST, "index.html")));
    for (const path of ["/", "/patients/42", "/assets/missing.js", "/index"]) {
      const answer = await app.evaluate(FETCH_DIGEST, path);
      assert.equal(answer.value.sha256, page, path);
      assert.equal(answer.value.type, "text/html", path);
    }
    const css = distFiles().find((f) => f.endsWith(".css"));
    const cssPath = "/" + relative(DIST, css);
    const withQuery = await app.evaluate(FETCH_DIGEST, cssPath + "?v=2#x");
    assert.equal(withQuery.value.sha256, sha256(readFileSync(css)));
  });

  test("answers a command through the bridge with its JSON value", async () => {
    const answer = await app.invoke("get_auth_status");
    assert.equal(answer.ok, true, answer.error);
    assert.equal(answer.value.configured, false);
  });

  test("rejects an unknown command with the shell's text", async () => {
    assert.deepEqual(await app.invoke("no_such_command"), { ok: false, error: "command no_such_command not found" });
    // Names match exactly: a changed case or a trailing space is another name.
    assert.deepEqual(await app.invoke("Get_auth_status"), { ok: false, error: "command Get_auth_status not found" });
    assert.deepEqual(await app.invoke("get_auth_status "), { ok: false, error: "command get_auth_status  not found" });
  });

  test("never lets a request without the right key reach a command", async () => {
    for (const key of [null, "", "00000000000000000000", "not-even-the-length"]) {
      const answer = await app.evaluate(
        `const headers = { "Content-Type": "application/json" };
         if (arguments[2] !== null) headers["X-Velmora-Key"] = arguments[2];
         return fetch("velmora://localhost/__invoke/" + arguments[0], { method: "POST", headers, body: JSON.stringify(arguments[1]) })
           .then(async (r) => ({ status: r.status, text: await r.text() }));`,
        WRITING_COMMAND,
        WRITING_ARGS,
        key,
      );
      assert.equal(answer.ok, true, answer.error);
      assert.equal(answer.value.status, 403, `key ${JSON.stringify(key)}`);
      assert.match(JSON.parse(answer.value.text), /^request refused/);
      // The same through the script message that the bridge posts.
      const posted = await app.evaluate(
        `const message = (arguments[2] === null ? "" : arguments[2] + "\\n") + arguments[0] + "\\n" + JSON.stringify(arguments[1]);
         return window.webkit.messageHandlers.velmoraInvoke.postMessage(message);`,
        WRITING_COMMAND,
        WRITING_ARGS,
        key,
      );
      assert.equal(posted.ok, true, posted.error);
      assert.match(posted.value, /^0"request refused/, `key ${JSON.stringify(key)}`);
    }
    for (const message of [null, 7, { key: "x" }, ["get_stats"]]) {
      const posted = await app.evaluate("return window.webkit.messageHandlers.velmoraInvoke.postMessage(arguments[0]);", message);
      assert.equal(posted.ok, true, posted.error);
      assert.equal(posted.value, '0"request refused: not a command message"');
    }
    assert.equal(existsSync(join(app.dataDir, "auth.json")), false);
    assert.equal((await app.invoke("get_auth_status")).value.configured, false);
  });

  test("gives no bridge to a subframe and refuses the subframe's requests", async () => {
    const answer = await app.evaluate(
      `return (async (command, args) => {
         const out = {};
         // The page's policy lets no inline script run, in a subframe either.
         const scripted = document.createElement("iframe");
         scripted.style.display = "none";
         scripted.srcdoc = "<script>parent.velmoraSubframeRan = true;<\/script>";
         await new Promise((resolve) => { scripted.onload = resolve; document.body.appendChild(scripted); });
         out.inlineRan = window.velmoraSubframeRan === true;
         // A subframe's own fetch, as a script of its own would call it.
         const frame = document.createElement("iframe");
         frame.style.display = "none";
         await new Promise((resolve) => { frame.onload = resolve; document.body.appendChild(frame); });
         out.bridge = typeof frame.contentWindow.velmoraBridge;
         // A subframe's own message, as a script of its own would post it.
         const handlers = frame.contentWindow.webkit?.messageHandlers;
         if (handlers?.velmoraInvoke) {
           out.posted = await handlers.velmoraInvoke.postMessage("\\n" + command + "\\n" + JSON.stringify(args));
         }
         try {
           const r = await frame.contentWindow.fetch("velmora://localhost/__invoke/" + command, { method: "POST", body: JSON.stringify(args) });
           out.status = r.status;
           out.text = await r.text();
         } catch (e) {
           out.error = String(e);
         }
         return out;
       })(arguments[0], arguments[1]);`,
      WRITING_COMMAND,
      WRITING_ARGS,
    );
    assert.equal(answer.ok, true, answer.error);
    assert.equal(answer.value.inlineRan, false);
    assert.equal(answer.value.bridge, "undefined");
    assert.equal(answer.value.status, 403, JSON.stringify(answer.value));
    if (answer.value.posted !== undefined) assert.match(answer.value.posted, /^0"request refused/);
    assert.equal(existsSync(join(app.dataDir, "auth.json")), false);
  });

  test("stays on its page when a script navigates elsewhere", async () => {
    await app.execute("window.location.href = 'https://example.invalid/';");
    await new Promise((r) => setTimeout(r, 500));
    assert.match(await app.url(), /^velmora:\/\/localhost\//);
    assert.equal(await app.title(), "Velmora");
  });

  test("reveals nothing outside the data folder", async () => {
    for (const path of ["/etc", "/etc/passwd", join(app.dataDir, "..")]) {
      const answer = await app.invoke("shell:reveal", { paths: [path] });
      assert.equal(answer.ok, false, path);
      assert.equal(answer.error, "Impossible d'ouvrir le dossier : ce chemin est en dehors du dossier de données de l'application");
    }
    const badArgs = await app.invoke("shell:reveal", { path: app.dataDir });
    assert.equal(badArgs.ok, false);
    assert.deepEqual(await app.invoke("shell:open", { path: "/etc/passwd" }), { ok: false, error: "command shell:open not found" });
  });
});

// The page sizes of a PDF, in points, as cairo writes them.
function pageSizes(pdf) {
  return [...pdf.toString("latin1").matchAll(/\/MediaBox \[\s*0 0 ([\d.]+) ([\d.]+)\s*\]/g)].map((m) => [
    Math.round(Number(m[1])),
    Math.round(Number(m[2])),
  ]);
}

describe("printing in the test build", () => {
  let app;
  before(async () => {
    app = await startApp();
    await app.waitFor(() => app.execute("return document.getElementById('root')?.children.length > 0"), {
      what: "the page to render",
    });
  });
  after(() => app?.quit());

  test("writes a PDF on the paper the page names", async () => {
    const pdfPath = join(app.dataHome, "velmora-print.pdf");
    for (const [paper, size] of [
      ["A5", [420, 595]],
      ["A4", [595, 842]],
      [null, [595, 842]],
    ]) {
      await app.execute(
        `if (arguments[0] === null) delete document.documentElement.dataset.paper;
         else document.documentElement.dataset.paper = arguments[0];
         setTimeout(() => window.print(), 0);`,
        paper,
      );
      const pdf = await app.waitFor(() => existsSync(pdfPath) && readFileSync(pdfPath), { what: "the PDF" });
      assert.equal(pdf.subarray(0, 5).toString(), "%PDF-");
      const sizes = pageSizes(pdf);
      assert.ok(sizes.length >= 1, "no page in the PDF");
      for (const s of sizes) assert.deepEqual(s, size, `paper ${paper}`);
      rmSync(pdfPath);
    }
  });
});

describe("links to the outside", () => {
  let app;
  let openedLog;
  before(async () => {
    app = await startApp({
      // No session bus, so no file manager answers: revealing falls back to
      // opening the folder, whatever the machine running the tests has.
      env: { DBUS_SESSION_BUS_ADDRESS: "unix:path=/nonexistent/velmora-test-bus" },
      prepare(dataHome, home) {
        // A stand-in default program for web and mail links: it notes each
        // address it is given.
        openedLog = join(home, "opened.txt");
        const script = join(home, "opener.sh");
        writeFileSync(script, `#!/bin/sh\necho "$1" >> '${openedLog}'\n`);
        chmodSync(script, 0o755);
        mkdirSync(join(dataHome, "applications"), { recursive: true });
        writeFileSync(
          join(dataHome, "applications", "velmora-test-opener.desktop"),
          `[Desktop Entry]\nType=Application\nName=Test opener\nExec=${script} %u\nNoDisplay=true\n` +
            "MimeType=x-scheme-handler/https;x-scheme-handler/mailto;x-scheme-handler/file;inode/directory;\n",
        );
        mkdirSync(join(home, "config"), { recursive: true });
        writeFileSync(
          join(home, "config", "mimeapps.list"),
          "[Default Applications]\n" +
            ["x-scheme-handler/https", "x-scheme-handler/mailto", "x-scheme-handler/file", "inode/directory"]
              .map((t) => `${t}=velmora-test-opener.desktop`)
              .join("\n") +
            "\n",
        );
      },
    });
    await app.waitFor(() => app.execute("return document.getElementById('root')?.children.length > 0"), {
      what: "the page to render",
    });
  });
  after(() => app?.quit());

  const opened = () => (existsSync(openedLog) ? readFileSync(openedLog, "utf8").trim().split("\n") : []);

  async function clickLink(href, target) {
    await app.execute(
      `const a = document.createElement("a");
       a.id = "outside-link"; a.href = arguments[0]; a.textContent = "lien";
       if (arguments[1]) a.target = arguments[1];
       a.style = "position:fixed;top:10px;left:10px;z-index:99999;font-size:30px;background:white";
       document.getElementById("outside-link")?.remove();
       document.body.appendChild(a);`,
      href,
      target,
    );
    await (await app.find("#outside-link")).click();
  }

  test("a web or mail link opening a new window goes to the default program", async () => {
    await clickLink("https://example.invalid/aide", "_blank");
    await app.waitFor(() => opened().includes("https://example.invalid/aide"), { what: "the opener" });
    await clickLink("mailto:cabinet@example.invalid", "_blank");
    await app.waitFor(() => opened().includes("mailto:cabinet@example.invalid"), { what: "the opener" });
    assert.match(await app.url(), /^velmora:\/\/localhost\//);
  });

  test("a plain click on a web link and any file link stay refused", async () => {
    const before = opened().length;
    await clickLink("https://example.invalid/plain", null);
    await clickLink("file:///etc/passwd", "_blank");
    await new Promise((r) => setTimeout(r, 1000));
    assert.equal(opened().length, before);
    assert.match(await app.url(), /^velmora:\/\/localhost\//);
  });

  test("revealing the backups folder never hands a file to a program", async () => {
    const backups = join(app.dataDir, "backups");
    const answer = await app.invoke("shell:reveal", { paths: [backups] });
    // No file manager on the session bus here: the folder itself is opened.
    assert.equal(answer.ok, true, answer.error);
    await app.waitFor(() => opened().some((line) => line.endsWith("/backups")), { what: "the folder to open" });
    assert.ok(!opened().some((line) => line.includes("passwd")));
  });
});

describe("while the protection status can't be read", () => {
  let app;
  let authPath;
  before(async () => {
    app = await startApp({
      prepare(dataHome) {
        // A folder where the protection file should be: reading it fails.
        authPath = join(dataHome, "com.velmora.app", "auth.json");
        mkdirSync(authPath, { recursive: true });
      },
    });
  });
  after(() => app?.quit());

  test("shows the error screen with Réessayer, and retrying recovers once it can", async () => {
    // The reason names the file, for whoever looks after the computer.
    await app.waitForText(`Fichier : ${authPath}`);
    await app.waitForText("Réessayer");
    const failed = await app.invoke("get_auth_status");
    assert.equal(failed.ok, false);
    assert.ok(failed.error.endsWith(`. Fichier : ${authPath}`), failed.error);

    const retry = await app.findByText("Réessayer", "button");
    await retry.click();
    await app.waitForText("Réessayer");

    rmdirSync(authPath);
    await (await app.findByText("Réessayer", "button")).click();
    await app.waitFor(async () => !(await app.bodyText()).includes("Réessayer"), { what: "the error screen to go" });
    assert.equal((await app.invoke("get_auth_status")).value.configured, false);
  });
});
