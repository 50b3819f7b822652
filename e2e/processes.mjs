// The system's processes as /proc lists them, for the journeys and the
// benchmarks that look for the application's own.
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
