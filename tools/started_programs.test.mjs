import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, readFileSync, realpathSync } from "node:fs";
import { delimiter, join } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import { makefilePackages, programsIn, programsStartedUnder } from "./started_programs.mjs";

const ROOT = join(fileURLToPath(new URL(".", import.meta.url)), "..");

test("finds the programs a source starts, and not the ones the build makes", () => {
  const cases = [
    ["js", 'spawnSync("xdotool", ["search"], { encoding: "utf8" });', ["xdotool"]],
    ["js", 'execFileSync("pdfinfo", [file]);\nexecFileSync("pdftotext", [f, "-"]);', ["pdfinfo", "pdftotext"]],
    ["js", 'const DRIVER = process.env.WEBKIT_WEBDRIVER ?? "/usr/bin/WebKitWebDriver";\nspawn(DRIVER, []);', ["/usr/bin/WebKitWebDriver"]],
    ["js", 'const MAKE_DUMP = join(dirname(bin), "make_dump");\nexecFileSync(MAKE_DUMP, []);', []],
    ["js", "const child = spawn(BINARY, [], {});", []],
    ["js", 'programOutput("xwininfo", ["-root"]);', ["xwininfo"]],
    ["js", 'execSync("sqlite3 -readonly db .tables");', ["sqlite3"]],
    ["cpp", 'execvp("xvfb-run", args.data());\nexecl(probe.c_str(), nullptr);', ["xvfb-run"]],
    ["cpp", "const std::string line =\n    \"sqlite3 '\" + path + \"'\";\nif (std::system(line.c_str()) != 0) {}", ["sqlite3"]],
    ["shell", 'run_one page_road xvfb-run -a node "$here/x.mjs"\nrun_one "$(basename "$p")" "$program"', ["xvfb-run"]],
  ];
  for (const [kind, text, expected] of cases) {
    assert.deepEqual(programsIn(text, kind), expected, text);
  }
});

test("reads the Makefile's package list across its continued lines", () => {
  const makefile = "X := 1\nAPT_PACKAGES := a b \\\n  c \\\n  d\n\nnode: apt\n";
  assert.deepEqual(makefilePackages(makefile), ["a", "b", "c", "d"]);
});

/** Where the shell would find `program`, or null. */
function located(program) {
  if (program.startsWith("/")) return existsSync(program) ? program : null;
  for (const dir of (process.env.PATH ?? "").split(delimiter)) {
    const candidate = join(dir, program);
    if (dir && existsSync(candidate)) return candidate;
  }
  return null;
}

/** The packages dpkg says own `path` (merged /usr: the file may be listed under either name). */
function owners(path) {
  const names = new Set([path, realpathSync(path)]);
  for (const name of [...names]) {
    if (name.startsWith("/usr/")) names.add(name.slice(4));
    else names.add("/usr" + name);
  }
  for (const name of names) {
    const run = spawnSync("dpkg-query", ["-S", name], { encoding: "utf8" });
    if (run.status === 0) {
      return run.stdout.split("\n").filter(Boolean).flatMap((line) =>
        line.slice(0, line.lastIndexOf(":")).split(",").map((p) => p.trim().replace(/:.*$/, "")));
    }
  }
  return [];
}

const essential = (pkg) =>
  spawnSync("dpkg-query", ["-W", "-f=${Essential}", pkg], { encoding: "utf8" }).stdout.trim() === "yes";

test("every program the journeys, benchmarks and tools start comes from a package the Makefile installs", () => {
  const packages = new Set(makefilePackages(readFileSync(join(ROOT, "Makefile"), "utf8")));
  const started = programsStartedUnder(ROOT, ["e2e", "bench", "tools"]);
  assert.ok(started.some(({ program }) => program.endsWith("WebKitWebDriver")), "the reading of the sources found no WebDriver");
  const faults = [];
  for (const { program, file } of started) {
    // The Makefile lays Node down itself when the system's is too old.
    if (program === "node") continue;
    const path = located(program);
    if (!path) {
      faults.push(`${program} (started by ${file}): not found`);
      continue;
    }
    const from = owners(path);
    if (!from.some((pkg) => packages.has(pkg) || essential(pkg))) {
      faults.push(`${program} (started by ${file}) comes from ${from.join(", ") || "no package"}, which APT_PACKAGES does not list`);
    }
  }
  assert.deepEqual(faults, []);
});
