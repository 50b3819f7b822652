import assert from "node:assert/strict";
import { join } from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import { escapedText, escapedTextUnder } from "./escaped_text.mjs";

const ROOT = join(fileURLToPath(new URL(".", import.meta.url)), "..");

test("finds readable text written as escapes, and leaves the bytes that matter", () => {
  const cases = [
    ['"Aucun patient trouv\\xC3\\xA9."', ["é"]],
    ['"N\\xC2\\xB0 s\\xC3\\xA9" "curit\\xC3\\xA9"', ["°", "é", "é"]],
    ['"\\xEF\\xBB\\xBF"', []], // a byte order mark
    ['"\\xE2\\x80\\x8B"', []], // a zero-width space
    ['"He\\xCC\\x81le\\xCC\\x80ne"', []], // combining marks
    ['"\\xE1\\x84\\x80\\xE1\\x85\\xA1"', []], // jamo that compose: decomposed on purpose
    ['"\\xEF\\xBF\\xBD"', []], // the replacement character
    ['"\\xFF\\xC2"', []], // not UTF-8
    ['"\\x89PNG\\r\\n\\x1a\\n"', []],
    ['"caf\\xC3\\xA9 \\xE2\\x82\\xAC"', ["é", "€"]],
    ['"Tout sélectionner"', []],
  ];
  for (const [text, expected] of cases) {
    assert.deepEqual(escapedText(text).map((f) => f.spelled), expected, text);
  }
});

test("the host's sources write French as it reads", () => {
  assert.deepEqual(escapedTextUnder(ROOT, ["host/src", "host/fuzz", "bench", "tools"]), []);
});
