// Starting the program and waiting on a plain condition, for the journeys
// that watch the program and its files directly rather than through WebDriver.
// Every wait has its bound, and no program started here outlives the file.
import { spawn } from "node:child_process";
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after } from "node:test";

/** A temporary home named from `prefix`: {home, env, dataDir}, the XDG folders under it in `env`. */
export function freshHome(prefix = "velmora-start-") {
  const home = mkdtempSync(join(tmpdir(), prefix));
  const env = {
    HOME: home,
    XDG_DATA_HOME: join(home, "data"),
    XDG_CACHE_HOME: join(home, "cache"),
    XDG_CONFIG_HOME: join(home, "config"),
  };
  return { home, env, dataDir: join(home, "data", "com.velmora.app") };
}

// The programs started here that still run. One that a failed test left
// running would keep the journey's process waiting on its standard error:
// the file's last step ends them.
const running = new Set();
after(() => {
  for (const child of running) {
    child.kill("SIGKILL");
    child.stderr.destroy();
  }
});

/**
 * Starts the test build directly, with `env` over the test's own: its child,
 * its standard error so far, and `exited(timeout)`, how it ended, waited for
 * at most `timeout` ms; a program still running then is killed and the wait
 * fails, quoting what it printed.
 */
export function launch(env) {
  const child = spawn(process.env.VELMORA_BINARY, [], { env: { ...process.env, ...env }, stdio: ["ignore", "ignore", "pipe"] });
  running.add(child);
  let stderr = "";
  child.stderr.on("data", (d) => (stderr += d));
  const ended = new Promise((resolve) =>
    child.once("exit", (code, signal) => {
      running.delete(child);
      resolve({ code, signal });
    }),
  );
  const exited = async (timeout = 30000) => {
    let timer;
    const late = new Promise((resolve) => (timer = setTimeout(resolve, timeout)));
    const end = await Promise.race([ended, late]);
    clearTimeout(timer);
    if (end) return end;
    child.kill("SIGKILL");
    throw new Error(`the program did not end within ${timeout / 1000} s; it said:\n${stderr}`);
  };
  return { child, stderr: () => stderr, exited };
}

/**
 * The first truthy value of `fn`, asked every 100 ms; fails after `timeout` ms,
 * naming `what` (a text, or a function that gives it then, so that the failure
 * can tell what the program had said by that time).
 */
export async function waitFor(fn, what, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const v = fn();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${typeof what === "function" ? what() : what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}
