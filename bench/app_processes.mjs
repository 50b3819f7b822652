// The application's processes as the benchmarks find them: every process
// below the WebDriver that started it (the application and its web
// processes), read from /proc.
import { readdirSync, readFileSync } from "node:fs";

// Each process's children, by parent id.
function children() {
  const parents = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, "utf8");
      const ppid = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      if (!parents.has(ppid)) parents.set(ppid, []);
      parents.get(ppid).push(Number(name));
    } catch {
      // gone meanwhile
    }
  }
  return parents;
}

/** Every process below the driver of `app`: the application and its web processes. */
export function appProcesses(app) {
  const parents = children();
  const found = [];
  const walk = (pid) => {
    for (const child of parents.get(pid) ?? []) {
      found.push(child);
      walk(child);
    }
  };
  walk(app.driver.pid);
  return found;
}
