// A small WebDriver client for the end-to-end journeys: starts Debian's
// WebKitWebDriver, which starts the application (VELMORA_BINARY) in a fresh
// temporary data and cache folder, and drives its main view.
//
//   const app = await startApp();            // or startApp({ prepare(dataHome) {...} })
//   await app.waitForText("Réessayer");
//   await app.quit();                         // ends the session, the app and the driver
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";

/** WebDriver's codes of the keys the journeys press. */
export const KEYS = {
  tab: "\uE004",
  enter: "\uE007",
  escape: "\uE00C",
  arrowUp: "\uE013",
  arrowDown: "\uE015",
  shift: "\uE008",
};
const DRIVER = process.env.WEBKIT_WEBDRIVER ?? "/usr/bin/WebKitWebDriver";

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.unref();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function request(base, method, path, body) {
  const response = await fetch(base + path, {
    method,
    headers: body === undefined ? {} : { "Content-Type": "application/json; charset=utf-8" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const text = await response.text();
  let json;
  try {
    json = JSON.parse(text);
  } catch {
    throw new Error(`WebDriver ${method} ${path}: ${response.status} ${text}`);
  }
  if (!response.ok) {
    const v = json.value ?? {};
    const error = new Error(`WebDriver ${method} ${path}: ${v.error ?? response.status}: ${v.message ?? text}`);
    error.webdriver = v.error;
    throw error;
  }
  return json.value;
}

/** A found element: its WebDriver reference. */
class Element {
  constructor(app, id) {
    this.app = app;
    this.id = id;
  }
  click() {
    return this.app.cmd("POST", `/element/${this.id}/click`, {});
  }
  type(text) {
    return this.app.cmd("POST", `/element/${this.id}/value`, { text });
  }
  clear() {
    return this.app.cmd("POST", `/element/${this.id}/clear`, {});
  }
  text() {
    return this.app.cmd("GET", `/element/${this.id}/text`);
  }
  attribute(name) {
    return this.app.cmd("GET", `/element/${this.id}/attribute/${encodeURIComponent(name)}`);
  }
  property(name) {
    return this.app.cmd("GET", `/element/${this.id}/property/${encodeURIComponent(name)}`);
  }
  displayed() {
    return this.app.cmd("GET", `/element/${this.id}/displayed`);
  }
  rect() {
    return this.app.cmd("GET", `/element/${this.id}/rect`);
  }
  toJSON() {
    return { [ELEMENT]: this.id };
  }
}

class App {
  constructor(base, sessionId, driver, home) {
    this.base = base;
    this.sessionId = sessionId;
    this.driver = driver;
    this.home = home;
    this.dataHome = join(home, "data");
    this.dataDir = join(home, "data", "com.velmora.app");
  }

  cmd(method, path, body) {
    return request(this.base, method, `/session/${this.sessionId}${path}`, body);
  }

  title() {
    return this.cmd("GET", "/title");
  }
  url() {
    return this.cmd("GET", "/url");
  }

  /** Runs `script` (a function body; `arguments` holds `args`) and answers its return value. */
  execute(script, ...args) {
    return this.cmd("POST", "/execute/sync", { script, args });
  }

  /** Runs `script`; it answers by calling its last argument (arguments[arguments.length - 1]). */
  executeAsync(script, ...args) {
    return this.cmd("POST", "/execute/async", { script, args });
  }

  /** Awaits the promise that `script` returns: {ok, value} or {ok: false, error}. */
  evaluate(script, ...args) {
    const wrapped = `const done = arguments[arguments.length - 1];
      const args = Array.prototype.slice.call(arguments, 0, -1);
      Promise.resolve().then(() => (function () { ${script} }).apply(null, args))
        .then((value) => done({ ok: true, value }), (error) => done({ ok: false, error: typeof error === "string" ? error : String(error && error.message || error) }));`;
    return this.executeAsync(wrapped, ...args);
  }

  /**
   * Presses `keys` one after the other on whatever has focus, as W3C key
   * actions: each a string of characters typed in turn, or one WebDriver key
   * (KEYS). A key given as [modifier, key] is pressed while the modifier is held.
   */
  async press(...keys) {
    const actions = [];
    for (const key of keys) {
      if (Array.isArray(key)) {
        const [modifier, inner] = key;
        actions.push({ type: "keyDown", value: modifier }, { type: "keyDown", value: inner }, { type: "keyUp", value: inner }, { type: "keyUp", value: modifier });
      } else {
        for (const character of key) actions.push({ type: "keyDown", value: character }, { type: "keyUp", value: character });
      }
    }
    await this.cmd("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions }] });
    await this.cmd("DELETE", "/actions");
  }

  async find(css) {
    const found = await this.cmd("POST", "/element", { using: "css selector", value: css });
    return new Element(this, found[ELEMENT]);
  }

  /** The element behind a reference that `execute` answered. */
  elementOf(reference) {
    return new Element(this, reference[ELEMENT]);
  }

  async findAll(css) {
    const found = await this.cmd("POST", "/elements", { using: "css selector", value: css });
    return found.map((f) => new Element(this, f[ELEMENT]));
  }

  /** The element with exactly this visible text (trimmed), searched among `css`. */
  async findByText(text, css = "*") {
    const el = await this.execute(
      `for (const e of document.querySelectorAll(arguments[1])) {
         if (e.children.length === 0 && e.textContent.trim() === arguments[0]) return e;
         if (e.textContent.trim() === arguments[0] && ["BUTTON", "A", "LABEL"].includes(e.tagName)) return e;
       }
       return null;`,
      text,
      css,
    );
    if (!el) throw new Error(`no element with the text ${JSON.stringify(text)}`);
    return new Element(this, el[ELEMENT]);
  }

  /** Waits until `fn` answers a truthy value, and answers it. */
  async waitFor(fn, { timeout = 15000, interval = 100, what = "a condition" } = {}) {
    const end = Date.now() + timeout;
    let last;
    for (;;) {
      try {
        const v = await fn();
        if (v) return v;
      } catch (e) {
        last = e;
      }
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}${last ? `: ${last.message}` : ""}`);
      await sleep(interval);
    }
  }

  waitForElement(css, options = {}) {
    return this.waitFor(() => this.find(css), { what: css, ...options });
  }

  waitForText(text, options = {}) {
    return this.waitFor(() => this.execute("return document.body && document.body.innerText.includes(arguments[0]);", text), {
      what: JSON.stringify(text),
      ...options,
    });
  }

  bodyText() {
    return this.execute("return document.body ? document.body.innerText : '';");
  }

  /** Calls a command through the page's bridge: {ok, value} or {ok: false, error}. */
  invoke(command, args = {}) {
    return this.evaluate("return window.velmoraBridge.invoke(arguments[0], arguments[1]);", command, args);
  }

  /** Resizes the window to `width` × `height` and waits until the page has the new size. */
  async setWindowSize(width, height) {
    await this.cmd("POST", "/window/rect", { width, height });
    await this.waitFor(() => this.execute("return window.innerWidth === arguments[0] && window.innerHeight === arguments[1];", width, height), {
      what: `the window to be ${width} × ${height}`,
    });
  }

  /** A PNG of the view, after two animation frames so the last change is painted. */
  async screenshot(file) {
    await this.executeAsync("const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done(true)));");
    const base64 = await this.cmd("GET", "/screenshot");
    const png = Buffer.from(base64, "base64");
    if (file) writeFileSync(file, png);
    return png;
  }

  async quit() {
    try {
      await request(this.base, "DELETE", `/session/${this.sessionId}`);
    } catch {
      // the application may already have gone
    }
    await stopDriver(this.driver);
    removeHome(this.home);
  }
}

// The application's web processes may still be writing their caches while
// they end, after the application itself has gone.
export function removeHome(home) {
  try {
    rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
  } catch {
    // left in the temporary folder
  }
}

async function stopDriver(driver) {
  if (driver.exitCode !== null || driver.signalCode !== null) return;
  const exited = new Promise((resolve) => driver.once("exit", resolve));
  driver.kill("SIGTERM");
  await Promise.race([exited, sleep(3000)]);
  if (driver.exitCode === null && driver.signalCode === null) driver.kill("SIGKILL");
}

/**
 * Starts the application through a new driver and session, with its own
 * XDG_DATA_HOME (home/data), XDG_CACHE_HOME and XDG_CONFIG_HOME (home/config).
 * `prepare(dataHome, home)` runs before the application starts (to lay files
 * in those folders); `env` adds variables to the application's environment.
 */
export async function startApp({ prepare, env = {} } = {}) {
  const binary = process.env.VELMORA_BINARY;
  if (!binary) throw new Error("VELMORA_BINARY names no program");
  const home = mkdtempSync(join(tmpdir(), "velmora-e2e-"));
  const dataHome = join(home, "data");
  if (prepare) await prepare(dataHome, home);

  const port = await freePort();
  const driver = spawn(DRIVER, [`--port=${port}`, "--host=127.0.0.1"], {
    env: {
      ...process.env,
      XDG_DATA_HOME: dataHome,
      XDG_CACHE_HOME: join(home, "cache"),
      XDG_CONFIG_HOME: join(home, "config"),
      ...env,
    },
    stdio: ["ignore", "pipe", "pipe"],
  });
  let log = "";
  driver.stdout.on("data", (d) => (log += d));
  driver.stderr.on("data", (d) => (log += d));
  const base = `http://127.0.0.1:${port}`;
  try {
    const ready = Date.now() + 10000;
    for (;;) {
      try {
        await request(base, "GET", "/status");
        break;
      } catch (e) {
        if (Date.now() > ready || driver.exitCode !== null) throw new Error(`WebKitWebDriver did not start: ${e.message}\n${log}`);
        await sleep(50);
      }
    }
    const session = await request(base, "POST", "/session", {
      capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary, args: [] } } },
    });
    const app = new App(base, session.sessionId, driver, home);
    app.log = () => log;
    return app;
  } catch (e) {
    await stopDriver(driver);
    removeHome(home);
    throw e;
  }
}
