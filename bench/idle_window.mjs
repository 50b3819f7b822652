// What the window costs when nobody touches it: the processor time of the
// application and its web processes while a screen sits idle with a field
// focused, as a locked window does for hours. Each screen is shown, its field
// focused, left alone past the caret's blink timeout (the desktop's 10 s,
// after which the caret stands still), its field focused again, then
// measured over a quiet stretch
// with nothing sent to the window; the figure is the share of one core,
// against a target of 1 %.
//
// Run by bench/run-all under xvfb-run:
//   node bench/idle_window.mjs --test-build build/test [--seconds 15]
// Exits 1 when a screen missed the target, 2 when the set-up failed.
import { readFileSync } from "node:fs";
import { join, resolve } from "node:path";

const options = { "--test-build": "build/test", "--seconds": "15" };
for (let i = 2; i + 1 < process.argv.length; i += 2) {
  if (!(process.argv[i] in options)) {
    console.error(`idle_window: unknown option ${process.argv[i]}`);
    process.exit(2);
  }
  options[process.argv[i]] = process.argv[i + 1];
}
process.env.VELMORA_BINARY = join(resolve(options["--test-build"]), "velmora");
const SECONDS = Number(options["--seconds"]);
const TARGET_PERCENT = 1;
// Past GTK's default blink timeout of 10 s, with the page's own settling.
const SETTLE_MS = 12000;
const { startApp } = await import("../e2e/driver.mjs");
const { clickButton, protectWithPin, rendered } = await import("../e2e/screen.mjs");
const { appProcesses } = await import("./app_processes.mjs");

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const TICKS_PER_SECOND = 100;

// User and system ticks of each process, by name.
function ticks(pids) {
  const byName = new Map();
  for (const pid of pids) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
      const name = stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")"));
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      byName.set(`${name}[${pid}]`, Number(fields[11]) + Number(fields[12]));
    } catch {
      // gone meanwhile
    }
  }
  return byName;
}

// The field the screen focused last, focused again once the caret has
// stopped blinking: a field that takes the focus then, as the PIN field does
// when the window locks itself after a long quiet, is the costlier case.
let focusedCss = null;

// The share of one core each process used over `seconds` of quiet.
async function idleShare(app) {
  await sleep(SETTLE_MS);
  if (focusedCss) {
    await app.execute("document.activeElement?.blur();");
    await focus(app, focusedCss);
    await sleep(2000);
  }
  const pids = appProcesses(app);
  const before = ticks(pids);
  const t0 = process.hrtime.bigint();
  await sleep(SECONDS * 1000);
  const elapsed = Number(process.hrtime.bigint() - t0) / 1e9;
  const after = ticks(pids);
  const shares = [];
  for (const [name, end] of after) {
    const start = before.get(name);
    if (start === undefined) continue;
    shares.push([name, ((end - start) / TICKS_PER_SECOND / elapsed) * 100]);
  }
  return shares;
}

/** Focuses the first element of `css` and checks it holds the focus. */
async function focus(app, css) {
  await app.waitForElement(css);
  const focused = await app.execute("const e = document.querySelector(arguments[0]); e.focus(); return document.activeElement === e;", css);
  if (!focused) throw new Error(`${css} would not take the focus`);
  focusedCss = css;
}

const SCREENS = [
  {
    name: "lock screen, PIN field focused",
    show: async (app) => {
      await app.execute(`document.querySelector('[aria-label="Verrouiller l\\'application"]').click();`);
      await focus(app, ".auth-pin-input");
    },
  },
  {
    name: "dashboard, nothing focused",
    show: async (app, pin) => {
      const field = await app.find(".auth-pin-input");
      await field.type(pin + "\uE007");
      await app.waitForElement(".app-shell .sidebar");
      await app.execute("document.activeElement?.blur();");
      focusedCss = null;
    },
  },
  {
    name: "patients list, search focused",
    show: async (app) => {
      await clickButton(app, "Patients", ".sidebar button");
      await focus(app, ".list-toolbar .search-field input");
    },
  },
  {
    name: "new patient dialog, first name focused",
    show: async (app) => {
      await clickButton(app, "Nouveau patient", ".page-header-actions button");
      await focus(app, ".modal input");
    },
  },
  {
    name: "prescription editor, patient search focused",
    show: async (app) => {
      await app.execute("document.querySelector('.modal-footer button')?.click();");
      await clickButton(app, "Nouvelle ordonnance", ".sidebar button");
      await focus(app, ".patient-picker-input input");
    },
  },
  {
    name: "settings, doctor's name focused",
    show: async (app) => {
      await clickButton(app, "Paramètres", ".sidebar button");
      await focus(app, ".settings-grid input");
    },
  },
];

const PIN = "480917";
let app;
let missed = false;
try {
  app = await startApp();
  await rendered(app);
  await protectWithPin(app, PIN);
  for (const screen of SCREENS) {
    await screen.show(app, PIN);
    const shares = await idleShare(app);
    const total = shares.reduce((sum, [, share]) => sum + share, 0);
    const ok = total < TARGET_PERCENT;
    if (!ok) missed = true;
    const parts = shares
      .filter(([, share]) => share >= 0.05)
      .map(([name, share]) => `${name} ${share.toFixed(2)} %`)
      .join(", ");
    console.log(`${ok ? "ok  " : "MISS"} ${screen.name}: ${total.toFixed(2)} % of one core over ${SECONDS} s (target < ${TARGET_PERCENT} %)${parts ? ` — ${parts}` : ""}`);
  }
} catch (error) {
  console.error(`idle_window: ${error.message}`);
  await app?.quit();
  process.exit(2);
}
await app.quit();
process.exit(missed ? 1 : 0);
