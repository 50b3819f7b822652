// The system's processes as /proc lists them, for the journeys and the
// benchmarks that look for the application's own.
import { spawnSync } from "node:child_process";
import { readdirSync, readFileSync } from "node:fs";

/**
 * Every process now running: its pid, its parent's pid, its name (which the
 * system cuts to 15 characters), its state ("Z" once it has ended and waits
 * for its parent) and its start, in clock ticks since boot, which tells it
 * from a later process given the same pid.
 */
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
    const fields = stat.slice(close + 2).split(" ");
    found.push({
      pid: Number(entry),
      ppid: Number(fields[1]),
      name: stat.slice(stat.indexOf("(") + 1, close),
      state: fields[0],
      start: Number(fields[19]),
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

/** The processes below `pid` among `all`: its children, theirs, and so on. */
export function descendants(pid, all = processes()) {
  const children = new Map();
  for (const p of all) {
    if (!children.has(p.ppid)) children.set(p.ppid, []);
    children.get(p.ppid).push(p);
  }
  const found = [];
  for (const parents = [pid]; parents.length > 0; ) {
    for (const child of children.get(parents.pop()) ?? []) {
      found.push(child);
      parents.push(child.pid);
    }
  }
  return found;
}

/** Whether `seen` ({pid, start}) still runs: a process that has ended, or a later one given its pid, does not. */
export function stillRuns(seen, all = processes()) {
  return all.some((p) => p.pid === seen.pid && p.start === seen.start && p.state !== "Z");
}
