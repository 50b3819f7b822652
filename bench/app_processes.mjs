// The application's processes as the benchmarks find them: every process
// below the WebDriver that started it (the application and its web
// processes), read from /proc.
import { descendants } from "../e2e/processes.mjs";

/** Every process below the driver of `app`: the application and its web processes. */
export function appProcesses(app) {
  return descendants(app.driver.pid).map((p) => p.pid);
}
