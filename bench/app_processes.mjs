// The application's processes as the benchmarks find them: every process
// below the WebDriver that started it (the application and its web
// processes), read from /proc.
import { processes } from "../e2e/processes.mjs";

// Each process's children, by parent id.
function children() {
  const parents = new Map();
  for (const { pid, ppid } of processes()) {
    if (!parents.has(ppid)) parents.set(ppid, []);
    parents.get(ppid).push(pid);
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
