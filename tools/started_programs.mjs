// Finds the system programs that the journeys, the benchmarks and the tools
// start, by reading their sources, so that a test can hold each one against
// the packages the Makefile installs: a program that is only present because
// someone installed it by hand fails on the next fresh machine.
//
// Only what a source names outright counts: a literal program name or path,
// or a constant that ends in one (`X ?? "/usr/bin/prog"`). Programs the
// build makes (the application, make_dump, the test binaries) are reached
// through computed paths and are not the system's.
import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, relative } from "node:path";

const JS_CALL = /\b(?:spawn|spawnSync|execFile|execFileSync|execSync|programOutput)\(\s*(?:"([^"]+)"|([A-Za-z_$][\w$]*))/g;
const CPP_EXEC = /\bexecl?[vp]*\(\s*"([^"]+)"/g;
const CPP_SHELL = /\b(?:std::)?(?:system|popen)\(\s*(?:"([^"\s']+)|([A-Za-z_]\w*)(?:\.c_str\(\))?)/g;
const SHELL_RUN_ONE = /^\s*run_one\s+\S+\s+([^\s"$]+)/gm;

// A shell command line's program: its first word.
const firstWord = (line) => line.trim().split(/\s+/)[0];

/** The program a JavaScript constant names, when its definition ends in a string literal. */
function jsConstant(text, name) {
  const definition = new RegExp(`\\b(?:const|let|var)\\s+${name}\\s*=\\s*(?:[^;\\n]*\\?\\?\\s*)?"([^"]+)"\\s*;?\\s*$`, "m").exec(text);
  return definition?.[1];
}

/** The programs a source file starts, in the order it names them; `kind` is "js", "cpp" or "shell". */
export function programsIn(text, kind) {
  const found = [];
  if (kind === "js") {
    for (const m of text.matchAll(JS_CALL)) {
      const program = m[1] ?? jsConstant(text, m[2]);
      if (program) found.push(m[0].includes("execSync(") ? firstWord(program) : program);
    }
  } else if (kind === "cpp") {
    for (const m of text.matchAll(CPP_EXEC)) found.push(m[1]);
    for (const m of text.matchAll(CPP_SHELL)) {
      const line = m[1] ?? new RegExp(`\\b${m[2]}\\s*=\\s*"([^"\\s']+)`).exec(text)?.[1];
      if (line) found.push(firstWord(line));
    }
  } else if (kind === "shell") {
    for (const m of text.matchAll(SHELL_RUN_ONE)) found.push(m[1]);
  }
  return [...new Set(found)];
}

function kindOf(file, text) {
  if (/\.m?js$/.test(file)) return "js";
  if (/\.(cpp|h)$/.test(file)) return "cpp";
  if (/^#!.*\b(ba)?sh\b/.test(text)) return "shell";
  return null;
}

/** Every system program started from the given folders under `root`: {program, file} pairs. */
export function programsStartedUnder(root, folders) {
  const found = [];
  for (const folder of folders) {
    for (const entry of readdirSync(join(root, folder))) {
      const file = join(root, folder, entry);
      // This reader's own sources name programs only as examples; dpkg, which
      // its test starts, is on every Debian system.
      if (entry.startsWith("started_programs.") || !statSync(file).isFile()) continue;
      const text = readFileSync(file, "utf8");
      const kind = kindOf(file, text);
      if (!kind) continue;
      for (const program of programsIn(text, kind)) found.push({ program, file: relative(root, file) });
    }
  }
  return found;
}

/** The packages of the Makefile's APT_PACKAGES list. */
export function makefilePackages(makefile) {
  const m = /^APT_PACKAGES\s*:=((?:.*\\\n)*.*)$/m.exec(makefile);
  if (!m) return [];
  return m[1].replace(/\\\n/g, " ").split(/\s+/).filter(Boolean);
}
