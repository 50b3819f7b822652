// Says whether the Node running it is recent enough for the page's toolchain:
// every package ui/package.json names directly, at the version the lock file
// pins, declares the Node versions it runs on, and this Node must satisfy all
// of them. Exits 0 when it does, 1 (naming the first package it fails) when it
// does not. Written for old Nodes too, since an old Node is what it must judge.
//
// Usage: node tools/node_fits.mjs [ui folder]

import { readFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

function parse(version) {
  const parts = String(version).replace(/^v/, "").split("-")[0].split(".");
  return [0, 1, 2].map((i) => (parts[i] === undefined || /^[x*]$/i.test(parts[i]) ? null : Number(parts[i])));
}

function compare(a, b) {
  for (let i = 0; i < 3; i++) if (a[i] !== b[i]) return a[i] < b[i] ? -1 : 1;
  return 0;
}

// The lowest version a partial version stands for, and the first one past it
// ("20" covers 20.0.0 up to 21.0.0, "20.19" up to 20.20.0).
function bounds(partial) {
  const low = partial.map((n) => n ?? 0);
  const known = partial.findIndex((n) => n === null);
  // A whole version, or none at all ("*"), has no first version past it.
  if (known <= 0) return [low, null];
  const high = low.slice();
  high[known - 1] += 1;
  for (let i = known; i < 3; i++) high[i] = 0;
  return [low, high];
}

function satisfiesComparator(v, comparator) {
  const m = /^(\^|~|>=|<=|>|<|=)?\s*v?(.*)$/.exec(comparator);
  const op = m[1] || "";
  const partial = parse(m[2] || "*");
  const [low, high] = bounds(partial);
  switch (op) {
    case ">=":
      return compare(v, low) >= 0;
    case ">":
      return high ? compare(v, high) >= 0 : compare(v, low) > 0;
    case "<":
      return compare(v, low) < 0;
    case "<=":
      return high ? compare(v, high) < 0 : compare(v, low) <= 0;
    case "^": {
      const lead = low[0] !== 0 ? 0 : low[1] !== 0 ? 1 : 2;
      const top = low.slice();
      top[lead] += 1;
      for (let i = lead + 1; i < 3; i++) top[i] = 0;
      return compare(v, low) >= 0 && compare(v, top) < 0;
    }
    case "~": {
      const top = [low[0], low[1] + 1, 0];
      if (partial[1] === null) top.splice(0, 3, low[0] + 1, 0, 0);
      return compare(v, low) >= 0 && compare(v, top) < 0;
    }
    default:
      return compare(v, low) >= 0 && (high ? compare(v, high) < 0 : compare(v, low) === 0);
  }
}

export function satisfies(version, range) {
  const v = parse(version);
  return range.split("||").some((alternative) => {
    const comparators = alternative.trim().replace(/(>=|<=|>|<|=|\^|~)\s+/g, "$1").split(/\s+/).filter(Boolean);
    return comparators.every((c) => c === "*" || satisfiesComparator(v, c));
  });
}

/** The first direct package of `ui` whose Node range `version` misses, or null. */
export function firstUnmet(ui, version) {
  const manifest = JSON.parse(readFileSync(join(ui, "package.json"), "utf8"));
  const lock = JSON.parse(readFileSync(join(ui, "package-lock.json"), "utf8"));
  const names = Object.keys({ ...manifest.dependencies, ...manifest.devDependencies });
  for (const name of names) {
    const entry = lock.packages && lock.packages[`node_modules/${name}`];
    const range = entry && entry.engines && entry.engines.node;
    if (range && !satisfies(version, range)) return { name, version: entry.version, range };
  }
  return null;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const here = fileURLToPath(new URL(".", import.meta.url));
  const unmet = firstUnmet(process.argv[2] || join(here, "..", "ui"), process.version);
  if (unmet) {
    console.error(`Node ${process.version} is too old for ${unmet.name} ${unmet.version} (needs ${unmet.range}).`);
    process.exit(1);
  }
}
