import assert from "node:assert/strict";
import { join } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import { firstUnmet, satisfies } from "./node_fits.mjs";

test("reads the range forms the toolchain's packages declare", () => {
  const cases = [
    ["v20.20.2", "^20.19.0 || ^22.12.0 || >=24.0.0", true],
    ["v18.20.8", "^20.19.0 || ^22.12.0 || >=24.0.0", false],
    ["v22.11.0", "^20.19.0 || ^22.12.0 || >=24.0.0", false],
    ["v24.1.0", "^20.19.0 || >=22.12.0", true],
    ["v20.18.9", ">=20.19.0", false],
    ["v20.19.0", ">= 20.19.0", true],
    ["v21.0.0", "^20.0.0", false],
    ["v0.2.9", "^0.2.3", true],
    ["v0.3.0", "^0.2.3", false],
    ["v18.19.0", ">=16 <19", true],
    ["v19.0.0", ">=16 <19", false],
    ["v18.5.0", "18.x", true],
    ["v18.5.0", "~18.4", false],
    ["v18.4.7", "~18.4", true],
    ["v12.0.0", "*", true],
    ["v18.0.0", ">17", true],
    ["v17.9.9", ">17", false],
    ["v18.0.0", "<=17", false],
  ];
  for (const [version, range, expected] of cases) {
    assert.equal(satisfies(version, range), expected, `${version} in ${range}`);
  }
});

test("judges the page's own toolchain from its lock file", () => {
  const ui = join(fileURLToPath(new URL(".", import.meta.url)), "..", "ui");
  assert.equal(firstUnmet(ui, "v20.20.2"), null);
  const unmet = firstUnmet(ui, "v18.20.8");
  assert.ok(unmet, "Node 18 passes the page's toolchain");
  assert.match(unmet.range, /20/);
});
