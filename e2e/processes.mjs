// The system's processes as /proc lists them, for the journeys and the
// benchmarks that look for the application's own.
import { spawnSync } from "node:child_process";
import { readdirSync, readFileSync } from "node:fs";

/** Every process now running: its pid, its parent's pid and its name (which the system cuts to 15 characters). */
export function processes() {
  const found = [];
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try {
      stat = readFileSync(`/proc/${entry}/stat`, "utf8");
    } catch {
      continue; // ended meanwhile
    }
    // "pid (comm) state ppid ...": the name may hold spaces, the last ")" ends it.
    const close = stat.lastIndexOf(")");
    found.push({
      pid: Number(entry),
      ppid: Number(stat.slice(close + 2).split(" ")[1]),
      name: stat.slice(stat.indexOf("(") + 1, close),
    });
  }
  return found;
}

/**
 * What a program of the system prints for `args`. A program that is not
 * installed fails the journey with its own name rather than with whatever the
 * caller would do next with no output.
 */
export function programOutput(program, args) {
  const run = spawnSync(program, args, { encoding: "utf8" });
  if (run.error?.code === "ENOENT") throw new Error(`${program}: not found`);
  if (run.error) throw new Error(`${program}: ${run.error.message}`);
  return run.stdout;
}
