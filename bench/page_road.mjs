// Times commands where the doctor waits: from the page, through the bridge and
// the host, back to the page, in the real application (a test build driven by
// WebKitWebDriver), with performance.now() taken in the page around the
// bridge call. Beside each figure stands a reference measured in the same run:
//
// - the legacy import's preview and import of a 100 MiB dump (1 row per INSERT
//   and 1000 rows per INSERT) beside the sqlite3 shell running the same
//   INSERTs into a bare table, in one transaction;
// - the peak resident memory of any of the application's processes during
//   them, beside the dump's size;
// - the patients list at practice scale beside one pass of its search
//   condition over `patients` in the sqlite3 shell;
// - the window's answer to a trivial WebDriver script while an import runs;
// - on a generated practice of ten years (bench/practice_generator.cpp), each
//   list command at its first page, at page 500 and for searches with many
//   and with few matches, beside the cheapest SQL giving the same rows
//   (bench/practice_sql.mjs) in the sqlite3 shell on the same file, the rows
//   compared;
// - the time until the patient page (of the patient with the long history),
//   the patients page and "Ordonnances" have drawn their rows, beside the
//   same on a practice of 100 patients (the patient page of one with a short
//   history), with the web processes' processor time and the page's nodes.
//
// The dump reaches the page as a File (an <input type=file> filled through
// WebDriver) and goes as the import dialog sends it: read once with
// file.arrayBuffer() when the preview starts (counted in the preview's time)
// and those bytes handed to both commands (`invoke(command, args, { body })`).
//
// Run by bench/run-all under xvfb-run:
//   node bench/page_road.mjs --test-build build/test --release-build build/release [--mib 100]
//     [--cases imports,liveness,lists,practice,screens]
// Exits 1 when a target was missed, 2 when the set-up of a group of cases
// failed (after the other groups have run).
import { spawnSync } from "node:child_process";
import { closeSync, copyFileSync, existsSync, mkdirSync, mkdtempSync, openSync, readFileSync, rmSync, statSync, writeFileSync, writeSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { performance } from "node:perf_hooks";

const options = { "--test-build": "build/test", "--release-build": "build/release", "--mib": "100", "--cases": "imports,liveness,lists,practice,screens" };
for (let i = 2; i + 1 < process.argv.length; i += 2) {
  if (!(process.argv[i] in options)) {
    console.error(`page_road: unknown option ${process.argv[i]}`);
    process.exit(2);
  }
  options[process.argv[i]] = process.argv[i + 1];
}
const TEST_BUILD = resolve(options["--test-build"]);
const RELEASE_BUILD = resolve(options["--release-build"]);
const MIB = Number(options["--mib"]);
const CASES = new Set(options["--cases"].split(","));
process.env.VELMORA_BINARY = join(TEST_BUILD, "velmora");
const { startApp } = await import("../e2e/driver.mjs");
const { appProcesses } = await import("./app_processes.mjs");
const { protectWithPin, rendered } = await import("../e2e/screen.mjs");
const { cheapestSql } = await import("./practice_sql.mjs");

const IMPORT_COMMANDS = ["preview_patients_sql", "import_patients_sql"];
const GOALS = { preview_patients_sql: 0.35, import_patients_sql: 1.0 };
const LIST_RUNS = 15;

// A set-up that fails ends the run (exit 2) after the sessions are closed.
function fail(why) {
  throw new Error(why);
}

function run(program, args) {
  const r = spawnSync(program, args, { encoding: "utf8", maxBuffer: 64 << 20 });
  if (r.status !== 0) fail(`${program} ${args.join(" ")}: ${r.error ?? r.stderr}`);
  return r;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mib = (bytes) => bytes / (1 << 20);

// ---- references through the sqlite3 shell ----

// The dump's INSERTs into e2_pat as SQLite reads them: without the schema
// name, E'' strings as plain strings (a backslash-quote as a doubled quote),
// into a bare table with the dump's column names, in one transaction.
function sqliteScriptOf(dumpPath, scriptPath) {
  const dump = readFileSync(dumpPath);
  const head = Buffer.from("INSERT INTO public.e2_pat (");
  const out = openSync(scriptPath, "w");
  let pieces = [];
  const put = (piece) => {
    pieces.push(typeof piece === "string" ? Buffer.from(piece) : piece);
    if (pieces.length >= 8192) {
      writeSync(out, Buffer.concat(pieces));
      pieces = [];
    }
  };
  const Q = 0x27, BS = 0x5c, SEMI = 0x3b, E = 0x45, LF = 0x0a;
  const wordByte = (c) => (c >= 0x30 && c <= 0x39) || (c >= 0x41 && c <= 0x5a) || (c >= 0x61 && c <= 0x7a) || c === 0x5f;
  let columns = null;
  let statements = 0;
  let at = 0;
  for (;;) {
    let start = dump.indexOf(head, at);
    while (start > 0 && dump[start - 1] !== LF) start = dump.indexOf(head, start + 1);
    if (start < 0) break;
    if (columns === null) {
      const close = dump.indexOf(0x29, start + head.length);
      columns = dump.subarray(start + head.length, close).toString("utf8");
      put(`CREATE TABLE e2_pat (${columns});\nBEGIN;\n`);
    }
    put("INSERT INTO ");
    let from = start + "INSERT INTO public.".length;
    let i = from;
    let end = -1;
    while (i < dump.length) {
      const c = dump[i];
      if (c === SEMI) {
        end = i + 1;
        break;
      }
      if (c === Q || (c === E && dump[i + 1] === Q && !wordByte(dump[i - 1]))) {
        const escapes = c === E;
        if (escapes) {
          put(dump.subarray(from, i));
          from = ++i;
        }
        for (i++; i < dump.length; i++) {
          const d = dump[i];
          if (escapes && d === BS) {
            if (dump[i + 1] === Q) {
              put(dump.subarray(from, i));
              put("''");
              from = i + 2;
            }
            i++;
          } else if (d === Q) {
            if (dump[i + 1] === Q) i++;
            else break;
          }
        }
      }
      i++;
    }
    if (end < 0) fail(`${dumpPath}: an INSERT without its end`);
    put(dump.subarray(from, end));
    put("\n");
    statements++;
    at = end;
  }
  put("COMMIT;\n");
  writeSync(out, Buffer.concat(pieces));
  closeSync(out);
  if (statements === 0) fail(`${dumpPath}: no INSERT INTO public.e2_pat`);
  return statements;
}

// Wall time of the sqlite3 shell reading the script into a new database.
function sqliteInsertSeconds(scriptPath, dbPath) {
  rmSync(dbPath, { force: true });
  const t0 = performance.now();
  run("sqlite3", [dbPath, `.read ${scriptPath}`]);
  const seconds = (performance.now() - t0) / 1000;
  rmSync(dbPath, { force: true });
  return seconds;
}

// The median of `runs` passes of the search condition (the patients list's
// count statement, bound with `query`) in the sqlite3 shell's own timer.
function onePassMs(dbPath, countSql, query, runs = 15) {
  const pattern = "%" + query.replace(/[\\%_]/g, (c) => "\\" + c) + "%";
  const quote = (s) => "'" + s.replace(/'/g, "''") + "'";
  const script = [`.parameter set ?1 ${quote(query)}`, `.parameter set ?2 ${quote(pattern)}`, ".timer on"];
  for (let i = 0; i < runs + 1; i++) script.push(countSql + ";");
  const r = spawnSync("sqlite3", ["-readonly", dbPath], { input: script.join("\n") + "\n", encoding: "utf8" });
  if (r.status !== 0) fail(`sqlite3 one pass: ${r.stderr}`);
  const times = [...r.stdout.matchAll(/Run Time: real ([0-9.]+)/g)].map((m) => Number(m[1]) * 1000);
  if (times.length !== runs + 1) fail(`sqlite3 one pass: ${r.stdout}`);
  return median(times.slice(1));
}

// ---- the application's processes ----

function resetPeaks(app) {
  for (const pid of appProcesses(app)) {
    try {
      writeFileSync(`/proc/${pid}/clear_refs`, "5");
    } catch {
      // not ours to reset, or gone: its peak then counts from its start
    }
  }
}

// The largest peak resident size among the processes, with its name.
function peak(app) {
  let best = { mib: 0, name: "?" };
  for (const pid of appProcesses(app)) {
    try {
      const status = readFileSync(`/proc/${pid}/status`, "utf8");
      const kib = Number(/VmHWM:\s+(\d+)/.exec(status)?.[1] ?? 0);
      if (kib / 1024 > best.mib) best = { mib: kib / 1024, name: /Name:\s+(\S+)/.exec(status)?.[1] ?? "?" };
    } catch {
      // gone meanwhile
    }
  }
  return best;
}

// ---- the page ----

async function openApp(prepare) {
  const app = await startApp({ prepare });
  await app.cmd("POST", "/timeouts", { script: 600000 });
  await app.waitFor(() => app.execute("return document.readyState === 'complete' && !!window.velmoraBridge"), {
    what: "the page and its bridge",
  });
  return app;
}

async function choose(app, path) {
  const ref = await app.execute(`let input = document.getElementById("bench-file");
    if (!input) {
      input = document.createElement("input");
      input.type = "file";
      input.id = "bench-file";
      input.style = "position:fixed;left:0;top:0;z-index:99999;opacity:1";
      document.body.appendChild(input);
    }
    input.value = "";
    window.benchBytes = null;
    return input;`);
  await app.elementOf(ref).type(path);
  const size = await app.execute(`return document.getElementById("bench-file").files[0]?.size ?? -1;`);
  if (size !== statSync(path).size) fail(`the page's file has ${size} bytes, ${path} ${statSync(path).size}`);
}

// The call of `command` on the chosen file, as the page script's text.
const CALL = `const file = document.getElementById("bench-file").files[0];
  const bytes = window.benchBytes && command !== "preview_patients_sql"
    ? Promise.resolve(window.benchBytes)
    : file.arrayBuffer().then((read) => (window.benchBytes = read));
  const call = bytes.then((body) => window.velmoraBridge.invoke(command, {}, { body }));`;

async function timedCall(app, command) {
  const answer = await app.evaluate(
    `const [command] = arguments;
     const t0 = performance.now();
     ${CALL}
     return call.then((value) => ({ ms: performance.now() - t0, value }));`,
    command,
  );
  if (!answer.ok) fail(`${command}: ${answer.error}`);
  return answer.value;
}

const numbers = (value) =>
  Object.entries(value ?? {})
    .filter(([, v]) => typeof v === "number")
    .map(([k, v]) => `${k} ${v}`)
    .join(", ");

// ---- the cases ----

// make_dump stops once its text reaches the size, so it ends a statement past
// it; the road takes files of at most 100 MiB, so the dump is aimed just under.
function makeDump(dump, perInsert) {
  return run(join(RELEASE_BUILD, "make_dump"), ["--mib", String(MIB - 0.25), "--rows-per-insert", String(perInsert), "--output", dump]);
}

async function importCases(work, report) {
  for (const perInsert of [1, 1000]) {
    const dump = join(work, `dump-${perInsert}.sql`);
    const made = makeDump(dump, perInsert);
    const rows = /(\d+) patient rows/.exec(made.stderr)?.[1] ?? "?";
    const dumpMib = mib(statSync(dump).size);
    const script = join(work, `reference-${perInsert}.sql`);
    sqliteScriptOf(dump, script);
    const reference = sqliteInsertSeconds(script, join(work, "reference.db"));
    rmSync(script, { force: true });

    const app = await openApp();
    try {
      await choose(app, dump);
      let worst = { mib: 0, name: "?" };
      for (const command of IMPORT_COMMANDS) {
        resetPeaks(app);
        const { ms, value } = await timedCall(app, command);
        const p = peak(app);
        if (p.mib > worst.mib) worst = p;
        report.ratio(`${command}, ${perInsert} row(s)/INSERT (${rows} rows)`, ms / 1000, "s", reference, GOALS[command], numbers(value));
      }
      report.ratio(`peak memory, ${perInsert} row(s)/INSERT (${worst.name})`, worst.mib, "MiB", dumpMib, 3.0, "reference: the dump");
    } finally {
      await app.quit();
    }
    if (perInsert !== 1) rmSync(dump, { force: true });
  }
  console.log(`  reference: sqlite3 shell, the same INSERTs into a bare table, one transaction`);
}

// The longest wait for a trivial script while an import of the dump runs.
async function liveness(work, report) {
  const dump = join(work, "dump-1.sql");
  if (!existsSync(dump)) makeDump(dump, 1);
  const app = await openApp();
  try {
    await choose(app, dump);
    await app.execute(
      `const [command] = arguments;
       window.benchImport = { done: false };
       ${CALL}
       call.then(() => (window.benchImport.done = true), (e) => {
         window.benchImport.done = true;
         window.benchImport.error = String(e);
       });
       return true;`,
      "import_patients_sql",
    );
    let longest = 0;
    let pings = 0;
    for (;;) {
      const t0 = performance.now();
      const done = await app.execute("return window.benchImport.done;");
      longest = Math.max(longest, performance.now() - t0);
      pings++;
      if (done) break;
      await new Promise((r) => setTimeout(r, 20));
    }
    const error = await app.execute("return window.benchImport.error ?? null;");
    if (error) fail(`import during the liveness check: ${error}`);
    report.absolute(`window's answer during a ${Math.round(mib(statSync(dump).size))} MiB import`, longest, "ms", 250, `longest of ${pings} scripts`);
  } finally {
    await app.quit();
  }
}

// A data folder holding a copy of `db`, for openApp.
const withDatabase = (db) => (dataHome) => {
  mkdirSync(join(dataHome, "com.velmora.app"), { recursive: true });
  copyFileSync(db, join(dataHome, "com.velmora.app", "tressolane.db"));
};

async function listCases(work, report) {
  // Kept in the build folder: the generator writes the same practice every time.
  const practice = join(RELEASE_BUILD, "bench-practice");
  const made = run(join(RELEASE_BUILD, "bench_lists"), ["--practice", practice]);
  const countSql = made.stdout.trim().split("\n").pop();
  const db = join(practice, "tressolane.db");
  const reference = onePassMs(db, countSql, "ma");
  const app = await openApp(withDatabase(db));
  try {
    for (const [label, args, goal] of [
      ["list_patients, no query, first page", {}, 3.0],
      ['list_patients, query "ma"', { query: "ma" }, 1.3],
    ]) {
      const road = await roadTimes(app, "list_patients", args);
      report.ratio(label, road.ms, "ms", reference, goal, `${road.ids.length} of ${road.total}`);
    }
    console.log(`  reference: one pass of the search condition over patients, sqlite3 shell, query "ma"`);
  } finally {
    await app.quit();
  }
}

// ---- the practice of ten years ----

const BIG = { name: "bench-practice-10y", args: [] };
// The long history's patient of the small practice has a short one.
const SMALL = {
  name: "bench-practice-100",
  args: ["--patients", "100", "--prescriptions", "500", "--certificates", "130", "--long-prescriptions", "5", "--long-certificates", "2"],
};

// The practice's folder in the release build, written again when the
// generator was built after it; with what make_practice printed.
function practice({ name, args }) {
  const dir = join(RELEASE_BUILD, name);
  const generator = join(RELEASE_BUILD, "make_practice");
  const db = join(dir, "tressolane.db");
  const factsFile = join(dir, "facts.json");
  const kept = existsSync(factsFile) && existsSync(db) && statSync(generator).mtimeMs <= statSync(db).mtimeMs;
  if (!kept) {
    rmSync(dir, { recursive: true, force: true });
    const made = run(generator, ["--output", dir, ...args]);
    writeFileSync(factsFile, made.stdout);
  }
  return { dir, db, kept, facts: JSON.parse(readFileSync(factsFile, "utf8")) };
}

// The page sizes the screens ask for.
const LIST_COMMANDS = [
  ["list_patients", 50, {}],
  ["list_prescriptions", 15, { status: "" }],
  ["list_certificates", 15, { kind: "" }],
  ["list_medications", 30, { category: "" }],
];

// The median time of a page -> host -> page call over `runs` batches (after
// one warming call), with the last answer's ids and total. The page's clock
// counts whole milliseconds, so each batch holds as many calls, one after the
// other, as last about 20 ms, and gives their mean.
async function roadTimes(app, command, args, runs = LIST_RUNS) {
  const answer = await app.evaluate(
    `const [command, args, runs] = arguments;
     return (async () => {
       const invoke = () => window.velmoraBridge.invoke(command, args);
       let t0 = performance.now();
       let last = await invoke();
       const batch = Math.max(1, Math.min(200, Math.ceil(20 / Math.max(performance.now() - t0, 0.1))));
       const times = [];
       let spent = 0;
       while (times.length < 3 || (times.length < runs && spent < 3000)) {
         t0 = performance.now();
         for (let i = 0; i < batch; i++) last = await invoke();
         const ms = performance.now() - t0;
         spent += ms;
         times.push(ms / batch);
       }
       return { times, total: last?.total, ids: last?.items?.map((i) => i.id) };
     })();`,
    command,
    args,
    runs,
  );
  if (!answer.ok) fail(`${command}: ${answer.error}`);
  return { ms: median(answer.value.times), total: answer.value.total, ids: answer.value.ids };
}

// The rows of `sql` in the sqlite3 shell: the total and the page's ids.
function sqlRows(db, sql) {
  const r = spawnSync("sqlite3", ["-readonly", "-json", db], { input: sql + ";\n", encoding: "utf8", maxBuffer: 64 << 20 });
  if (r.status !== 0 || r.stderr) fail(`sqlite3: ${r.stderr}\n${sql}`);
  const rows = JSON.parse(r.stdout || "[]");
  return { total: rows[0]?.total ?? 0, ids: rows.filter((row) => row.id !== null).map((row) => row.id) };
}

// The median of `runs` runs of `sql` by the sqlite3 shell's own timer, after one.
function sqlMs(db, sql, runs = 9) {
  const script = [".mode list", ".output /dev/null", ".timer on"];
  for (let i = 0; i < runs + 1; i++) script.push(sql + ";");
  const r = spawnSync("sqlite3", ["-readonly", db], { input: script.join("\n") + "\n", encoding: "utf8", maxBuffer: 64 << 20 });
  if (r.status !== 0) fail(`sqlite3: ${r.stderr}`);
  // The real time is written to the millisecond; below 5 ms the processor
  // time, written to the microsecond, stands for it (the file is cached).
  const times = [...(r.stdout + r.stderr).matchAll(/Run Time: real ([0-9.]+) user ([0-9.]+) sys ([0-9.]+)/g)].map((m) => {
    const real = Number(m[1]) * 1000;
    return real < 5 ? (Number(m[2]) + Number(m[3])) * 1000 : real;
  });
  if (times.length !== runs + 1) fail(`sqlite3 timer: ${r.stdout}${r.stderr}`);
  return median(times.slice(1));
}

const sameRows = (a, b) => a.total === b.total && a.ids.length === b.ids.length && a.ids.every((id, i) => id === b.ids[i]);

async function practiceCases(work, report) {
  const big = practice(BIG);
  const { facts } = big;
  console.log(
    `  practice: ${facts.patients} patients, ${facts.prescriptions} prescriptions (${facts.prescriptionLines} lines), ` +
      `${facts.certificates} certificates, ${Math.round(mib(facts.bytes))} MiB` +
      (big.kept ? ", kept from an earlier run" : `, written in ${facts.seconds.toFixed(1)} s`),
  );
  const app = await openApp(withDatabase(big.db));
  try {
    const trivial = await roadTimes(app, "get_profile", {});
    for (const [command, size, extra] of LIST_COMMANDS) {
      const cases = [
        ["first page", "", 0],
        ["page 500", "", 499 * size],
        ...["ben", "ORD-2021", facts.rareName, "zz"].map((q) => [`"${q}"`, q, 0]),
      ];
      for (const [what, query, offset] of cases) {
        const args = { query, ...extra, limit: size, offset };
        const road = await roadTimes(app, command, args);
        let best = null;
        let differ = null;
        for (const sql of cheapestSql(command, { query, limit: size, offset })) {
          const rows = sqlRows(big.db, sql);
          if (!sameRows(rows, road)) {
            differ = `the SQL gives ${rows.total} (${rows.ids.slice(0, 3).join(", ")}…), the command ${road.total} (${road.ids.slice(0, 3).join(", ")}…)`;
            continue;
          }
          const ms = sqlMs(big.db, sql);
          if (best === null || ms < best) best = ms;
        }
        const label = `${command}, ${what}`;
        // What the command costs beyond the road's own round trip, which the
        // reference does not make: below a few milliseconds that trip weighs most.
        const beyond = Math.max(road.ms - trivial.ms, 0);
        const note = `${road.ids.length} of ${road.total}; ${beyond.toFixed(1)} ms beyond get_profile's`;
        if (best === null) report.broken(label, road.ms, "ms", `rows differ: ${differ}`);
        else report.ratio(label, road.ms, "ms", best, 2.0, note);
      }
    }
    console.log(`  reference: the cheapest SQL for the same rows and total, sqlite3 shell on the same file (bench/practice_sql.mjs)`);
    console.log(`  the road's fixed cost: get_profile answers in ${trivial.ms.toFixed(1)} ms`);
  } finally {
    await app.quit();
  }
}

// ---- the screens ----

const PIN = "480917";
const SCREEN_RUNS = 7;

// Processor ticks (1/100 s) of the application's web processes.
function webTicks(app) {
  let ticks = 0;
  for (const pid of appProcesses(app)) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
      if (!/\(WebKitWebProc/.test(stat)) continue;
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      ticks += Number(fields[11]) + Number(fields[12]);
    } catch {
      // gone meanwhile
    }
  }
  return ticks;
}

// Runs `act` in the page, then waits, frame by frame, until `ready` holds;
// the time from the act to the frame after the one that showed the rows
// (so they were painted), and the page's nodes then.
async function timedDraw(app, act, ready) {
  const answer = await app.evaluate(
    `const t0 = performance.now();
     (function () { ${act} })();
     const ready = () => { ${ready} };
     return new Promise((done, failed) => {
       const give_up = t0 + 60000;
       const frame = () => {
         if (ready()) {
           requestAnimationFrame(() => done({ ms: performance.now() - t0, nodes: document.getElementsByTagName("*").length }));
         } else if (performance.now() > give_up) {
           failed("the rows did not show within 60 s");
         } else {
           requestAnimationFrame(frame);
         }
       };
       requestAnimationFrame(frame);
     });`,
  );
  if (!answer.ok) fail(`drawing: ${answer.error}`);
  return answer.value;
}

const clickNav = (label) => `[...document.querySelectorAll(".sidebar button")].find((b) => b.textContent.trim() === ${JSON.stringify(label)}).click();`;
const idle = () => new Promise((r) => setTimeout(r, 300));

// From the dashboard, with its counts shown.
async function toDashboard(app) {
  await app.execute(clickNav("Tableau de bord"));
  await app.waitFor(() => app.execute(`return document.querySelectorAll(".stat-card").length > 0 && !document.querySelector(".spinner-wrap");`), {
    what: "the dashboard",
  });
  await idle();
}

// The patients page searched for the long history's file number, its one row shown.
async function toLongHistoryRow(app, record) {
  await app.execute(clickNav("Patients"));
  const field = await app.waitForElement(".list-toolbar .search-field input");
  await field.type(record);
  await app.waitFor(
    () => app.execute(`const rows = document.querySelectorAll(".patients-table tbody tr"); return rows.length === 1 && rows[0].textContent.includes(arguments[0]);`, record),
    { what: `the row of ${record}` },
  );
  await idle();
}

const SCREENS = [
  {
    name: "the patient page (the long history)",
    before: (app, facts) => toLongHistoryRow(app, `D-${String(facts.longHistoryPatient).padStart(6, "0")}`),
    act: `document.querySelector(".patients-table tbody tr").click();`,
    ready: `return !!document.querySelector(".patient-hero h1") && document.querySelectorAll(".history-card .history-list").length === 2;`,
  },
  {
    name: "the patients page",
    before: toDashboard,
    act: clickNav("Patients"),
    ready: `return document.querySelectorAll(".patients-table tbody tr").length === 50;`,
  },
  {
    name: '"Ordonnances"',
    before: toDashboard,
    act: clickNav("Ordonnances"),
    ready: `return document.querySelectorAll(".prescriptions-table tbody tr").length === 15;`,
  },
  {
    name: "the dashboard",
    before: async (app) => {
      await app.execute(clickNav("Paramètres"));
      await idle();
    },
    act: clickNav("Tableau de bord"),
    ready: `return document.querySelectorAll(".recent-row").length > 0;`,
    informative: true,
  },
];

// Each screen drawn SCREEN_RUNS times on each practice, the two windows in
// turn so that both meet the same load of the machine: per practice, the
// median time, and the web processes' processor time and the nodes per draw.
async function drawTimes(setups) {
  const apps = [];
  const results = setups.map(() => []);
  try {
    for (const setup of setups) {
      const app = await openApp(withDatabase(setup.db));
      apps.push(app);
      await rendered(app);
      await protectWithPin(app, PIN);
    }
    for (const screen of SCREENS) {
      const runs = setups.map(() => ({ times: [], ticks: 0, nodes: 0 }));
      for (let i = 0; i < SCREEN_RUNS + 1; i++) {
        for (const [k, app] of apps.entries()) {
          await screen.before(app, setups[k].facts);
          const t0 = webTicks(app);
          const drawn = await timedDraw(app, screen.act, screen.ready);
          await idle();
          if (i === 0) continue;  // the first draw also loads the screen's code and warms the file
          runs[k].ticks += webTicks(app) - t0;
          runs[k].times.push(drawn.ms);
          runs[k].nodes = drawn.nodes;
        }
      }
      runs.forEach((r, k) => results[k].push({ ms: median(r.times), cpuMs: (r.ticks * 10) / SCREEN_RUNS, nodes: r.nodes }));
    }
  } finally {
    for (const app of apps) await app.quit();
  }
  return results;
}

async function screenCases(work, report) {
  const big = practice(BIG);
  const small = practice(SMALL);
  const [large, little] = await drawTimes([big, small]);
  SCREENS.forEach((screen, i) => {
    const note =
      `web process ${Math.round(large[i].cpuMs)} ms of processor against ${Math.round(little[i].cpuMs)} ms, ` +
      `${large[i].nodes} nodes against ${little[i].nodes}`;
    if (screen.informative) report.info(`${screen.name}, drawn`, large[i].ms, "ms", little[i].ms, note);
    else report.ratio(`${screen.name}, drawn`, large[i].ms, "ms", little[i].ms, 1.5, note);
  });
  console.log(`  reference: the same screen on a practice of 100 patients (the patient page: one with 5 prescriptions and 2 certificates)`);
}

class Report {
  missed = [];
  constructor() {
    console.log(`${"case".padEnd(58)} ${"page road".padStart(10)} ${"reference".padStart(10)} ${"ratio".padStart(6)}  target`);
  }
  line(label, value, unit, reference, ratio, target, ok, note) {
    const r = ratio === null ? "" : ratio.toFixed(2);
    const ref = reference === null ? "" : `${reference.toFixed(unit === "s" ? 2 : 1)} ${unit}`;
    console.log(
      `${label.padEnd(58)} ${`${value.toFixed(unit === "s" ? 2 : 1)} ${unit}`.padStart(10)} ${ref.padStart(10)} ${r.padStart(6)}  ${target}${ok === null ? "" : ok ? " ok" : " MISSED"}${note ? `  (${note})` : ""}`,
    );
    if (ok === false) this.missed.push(label);
  }
  ratio(label, value, unit, reference, goal, note) {
    const ratio = value / reference;
    this.line(label, value, unit, reference, ratio, `ratio <= ${goal.toFixed(2)}`, ratio <= goal, note);
  }
  // A figure shown beside its reference without a target.
  info(label, value, unit, reference, note) {
    this.line(label, value, unit, reference, value / reference, "no target", null, note);
  }
  // A case whose reference did not give the command's rows: missed.
  broken(label, value, unit, note) {
    this.line(label, value, unit, null, null, "same rows as the SQL", false, note);
  }
  absolute(label, value, unit, most, note) {
    this.line(label, value, unit, null, null, `<= ${most} ${unit}`, value <= most, note);
  }
}

// A group whose set-up fails is told and the others still run; the run
// then fails (exit 2).
const GROUPS = [
  ["imports", importCases],
  ["liveness", liveness],
  ["lists", listCases],
  ["practice", practiceCases],
  ["screens", screenCases],
];
const work = mkdtempSync(join(tmpdir(), "velmora-page-road-"));
const failed = [];
try {
  const report = new Report();
  for (const [name, group] of GROUPS) {
    if (!CASES.has(name)) continue;
    try {
      await group(work, report);
    } catch (e) {
      console.error(`page_road: ${name}: ${e.message ?? e}`);
      failed.push(name);
    }
  }
  if (report.missed.length) console.log(`missed: ${report.missed.join("; ")}`);
  if (failed.length) console.log(`failed: ${failed.join(", ")}`);
  process.exitCode = failed.length ? 2 : report.missed.length ? 1 : 0;
} finally {
  rmSync(work, { recursive: true, force: true });
}
