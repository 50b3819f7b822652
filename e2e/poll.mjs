// Starting the program and waiting on a plain condition, for the journeys
// that watch the program and its files directly rather than through WebDriver.
import { spawn } from "node:child_process";
import { mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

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

/** Starts the test build directly, with `env` over the test's own: its child, its standard error so far, and how it ended. */
export function launch(env) {
  const child = spawn(process.env.VELMORA_BINARY, [], { env: { ...process.env, ...env }, stdio: ["ignore", "ignore", "pipe"] });
  let stderr = "";
  child.stderr.on("data", (d) => (stderr += d));
  const exited = new Promise((resolve) => child.once("exit", (code, signal) => resolve({ code, signal })));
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
