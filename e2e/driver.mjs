// A small WebDriver client for the end-to-end journeys: starts Debian's
// WebKitWebDriver, which starts the application (VELMORA_BINARY) in a fresh
// temporary data and cache folder, and drives its main view.
//
//   const app = await startApp();            // or startApp({ prepare(dataHome) {...} })
//   await app.waitForText("Réessayer");
//   await app.quit();                         // ends the session, the app and the driver
//
// A session whose application has gone (its process ended, the driver no
// longer knows the session, or a request went unanswered) is lost: the
// command under way and every later one fail at once, saying so, whether the
// application's process still runs, and the end of the driver's log, where
// the application's standard error is; waits give up then rather than at
// their deadline. quit() then ends whatever is left of the application's
// processes and the driver, so that none keeps the journey file's process
// alive.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

import { descendants, processes, stillRuns } from "./processes.mjs";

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

// How long a WebDriver request may go unanswered before the session counts as
// lost: the longest a script may run, which the driver ends itself (30 s
// unless the session's timeouts say otherwise), and this margin; an answer
// that has not come by then will not come.
const SCRIPT_MS = 30000;
const MARGIN_MS = 20000;
const REQUEST_MS = SCRIPT_MS + MARGIN_MS;
// How long the end of a session may take: the driver's answer, then the
// application's own end once its window has closed.
const QUIT_MS = 10000;
// How often the application's process is looked for while the session runs.
const WATCH_MS = 250;
// The lines of the driver's log a lost session's failure shows, read this
// long after the loss: the application's last words come just after it.
const LOG_LINES = 30;
const LAST_WORDS_MS = 1000;

/** A session lost with its application: no command of it can succeed any more. */
export class LostSession extends Error {
  constructor(reason, log = "") {
    const tail = log.trimEnd().split("\n").slice(-LOG_LINES).join("\n");
    super(`the session with the application is lost: ${reason}${tail ? `\nthe driver's log ends with:\n${tail}` : ""}`);
    this.name = "LostSession";
    this.reason = reason;
  }
}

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

/**
 * One WebDriver request, answered within `timeout` ms or failed as a lost
 * session; `signal` abandons it with the signal's reason.
 */
async function request(base, method, path, body, { signal, timeout = REQUEST_MS } = {}) {
  if (signal?.aborted) throw signal.reason;
  // Node 20's AbortSignal.timeout, once combined with AbortSignal.any, can be
  // collected before it fires, leaving the request waiting for ever: a timer
  // of our own ends it.
  const ending = new AbortController();
  const timer = setTimeout(() => ending.abort(new LostSession(`WebDriver ${method} ${path}: no answer in ${timeout / 1000} s`)), timeout);
  const abandon = () => ending.abort(signal.reason);
  signal?.addEventListener("abort", abandon, { once: true });
  let response;
  let text;
  try {
    response = await fetch(base + path, {
      method,
      headers: body === undefined ? {} : { "Content-Type": "application/json; charset=utf-8" },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: ending.signal,
    });
    text = await response.text();
  } catch (e) {
    throw ending.signal.aborted ? ending.signal.reason : e;
  } finally {
    clearTimeout(timer);
    signal?.removeEventListener("abort", abandon);
  }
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
  // Once the session is lost: its failure, given once the application's last
  // words are in the log.
  #lost = null;
  #abandon = new AbortController();
  #requestMs = REQUEST_MS;
  #watch;
  // The application's processes and the driver's other ones seen so far,
  // by pid: a process the application started is no longer below the driver
  // once the application has ended.
  #seen = new Map();

  constructor(base, sessionId, driver, program, home, log) {
    this.base = base;
    this.sessionId = sessionId;
    this.driver = driver;
    this.program = program;
    this.home = home;
    this.dataHome = join(home, "data");
    this.dataDir = join(home, "data", "com.velmora.app");
    this.log = log;
    this.#seen.set(program.pid, program);
    this.#watch = setInterval(() => this.#look(), WATCH_MS);
    this.#watch.unref();
    driver.once("exit", (code, signal) => this.#lose(`WebKitWebDriver ended (${signal ?? `status ${code}`})`));
  }

  #look() {
    const all = this.#gather();
    if (!stillRuns(this.program, all)) this.#lose("the application's process ended");
  }

  // Keeps the processes now under the driver, the application's among them,
  // and the ones the application started should it have left the driver.
  #gather() {
    const all = processes();
    for (const p of [...descendants(this.driver.pid, all), ...descendants(this.program.pid, all)]) this.#seen.set(p.pid, p);
    return all;
  }

  #lose(reason) {
    if (!this.#lost) {
      clearInterval(this.#watch);
      this.#abandon.abort(new LostSession(reason));
      this.#lost = sleep(LAST_WORDS_MS).then(() => {
        // Tells a crash (the process gone) from a window or a page lost while
        // the process runs on.
        const state = stillRuns(this.program) ? "still runs" : "has ended";
        return new LostSession(`${reason} (the application's process ${this.program.pid} ${state})`, this.log());
      });
    }
    return this.#lost;
  }

  async cmd(method, path, body) {
    if (this.#lost) throw await this.#lost;
    try {
      const answer = await request(this.base, method, `/session/${this.sessionId}${path}`, body, {
        signal: this.#abandon.signal,
        timeout: this.#requestMs,
      });
      if (method === "POST" && path === "/timeouts" && Number.isFinite(body?.script)) this.#requestMs = body.script + MARGIN_MS;
      return answer;
    } catch (e) {
      if (this.#lost) throw await this.#lost;
      if (e instanceof LostSession) throw await this.#lose(e.reason);
      if (e.webdriver === "invalid session id") {
        throw await this.#lose("the driver no longer knows the session (invalid session id): the application's window or its page process went away");
      }
      // The driver gone, a refused connection says nothing more.
      if (this.driver.exitCode !== null || this.driver.signalCode !== null) throw await this.#lose("WebKitWebDriver ended");
      throw e;
    }
  }

  /**
   * Closes the window as the doctor's click on its close button does. The
   * program then ends, maybe before the driver has answered: that end is no
   * lost session.
   */
  async closeWindow() {
    try {
      await this.cmd("DELETE", "/window");
    } catch (e) {
      if (!(e instanceof LostSession)) throw e;
      // The window gone, the program takes a moment to close its file.
      for (const end = Date.now() + 10000; stillRuns(this.program); await sleep(100)) {
        if (Date.now() > end) throw e;
      }
    }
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

  /** Waits until `fn` answers a truthy value, and answers it; a lost session ends the wait at once. */
  async waitFor(fn, { timeout = 15000, interval = 100, what = "a condition" } = {}) {
    const end = Date.now() + timeout;
    let last;
    for (;;) {
      if (this.#lost) throw await this.#lost;
      try {
        const v = await fn();
        if (v) return v;
      } catch (e) {
        if (e instanceof LostSession) throw e;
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

  /** Ends the session, then whatever is left of the application and the driver. */
  async quit() {
    if (!this.#lost) {
      try {
        await request(this.base, "DELETE", `/session/${this.sessionId}`, undefined, { timeout: QUIT_MS });
        // The application ends once its window has closed.
        const end = Date.now() + QUIT_MS;
        while (stillRuns(this.program) && Date.now() < end) await sleep(50);
      } catch {
        // the application may already have gone
      }
    }
    clearInterval(this.#watch);
    this.#gather();
    this.#lost ??= Promise.resolve(new LostSession("the session was ended"));
    await stopDriver(this.driver);
    await killSeen([...this.#seen.values()]);
    removeHome(this.home);
  }
}

// Ends the processes of `seen` that still run. They may have kept the
// driver's output open, which would keep the journey's process waiting.
async function killSeen(seen) {
  const left = () => {
    const all = processes();
    return seen.filter((p) => stillRuns(p, all));
  };
  for (const p of left()) {
    try {
      process.kill(p.pid, "SIGKILL");
    } catch {
      // ended meanwhile
    }
  }
  const end = Date.now() + QUIT_MS;
  while (left().length > 0 && Date.now() < end) await sleep(50);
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

// The driver's output is let go of too: a process it started that is still
// running would hold it open.
async function stopDriver(driver) {
  if (driver.exitCode === null && driver.signalCode === null) {
    const exited = new Promise((resolve) => driver.once("exit", resolve));
    driver.kill("SIGTERM");
    await Promise.race([exited, sleep(3000)]);
    if (driver.exitCode === null && driver.signalCode === null) driver.kill("SIGKILL");
  }
  driver.stdout.destroy();
  driver.stderr.destroy();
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
        await request(base, "GET", "/status", undefined, { timeout: 2000 });
        break;
      } catch (e) {
        if (Date.now() > ready || driver.exitCode !== null) throw new Error(`WebKitWebDriver did not start: ${e.message}\n${log}`);
        await sleep(50);
      }
    }
    const session = await request(base, "POST", "/session", {
      capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary, args: [] } } },
    });
    // The one process the driver started, the application.
    const [program, ...others] = processes().filter((p) => p.ppid === driver.pid && p.state !== "Z");
    if (!program || others.length > 0) throw new Error(`the driver runs ${others.length + (program ? 1 : 0)} programs, not the application alone\n${log}`);
    return new App(base, session.sessionId, driver, program, home, () => log);
  } catch (e) {
    const started = descendants(driver.pid);
    await stopDriver(driver);
    await killSeen(started);
    removeHome(home);
    throw e;
  }
}
