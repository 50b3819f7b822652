// Waiting on a plain condition, for the journeys that watch the program and
// its files directly rather than through WebDriver.

/** The first truthy value of `fn`, asked every 100 ms; fails after `timeout` ms, naming `what`. */
export async function waitFor(fn, what, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const v = fn();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}
