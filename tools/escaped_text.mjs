// Finds text that the host's sources spell as byte escapes ("trouv\xC3\xA9")
// where the characters themselves would read: the sources are UTF-8, so that a
// search for a message's words finds it. Escapes stay for the bytes that
// matter as bytes: what is not UTF-8, invisible or combining marks, a byte
// order mark, U+FFFD, and decomposed text that would look composed.
import { readdirSync, readFileSync } from "node:fs";
import { join, relative } from "node:path";

const RUN = /(?:\\x[0-9A-Fa-f]{2})+/g;
const READABLE = /^[\p{L}\p{N}\p{P}\p{S}]$/u;

/** The readable characters that a run of \xNN escapes spells, in order. */
export function readableCharacters(run) {
  const bytes = Buffer.from(run.match(/[0-9A-Fa-f]{2}/g).map((h) => parseInt(h, 16)));
  const found = [];
  for (let i = 0; i < bytes.length; ) {
    const width = bytes[i] >= 0xf0 ? 4 : bytes[i] >= 0xe0 ? 3 : bytes[i] >= 0xc0 ? 2 : 1;
    const text = width > 1 && i + width <= bytes.length ? new TextDecoder("utf-8", { fatal: false }).decode(bytes.subarray(i, i + width)) : "";
    if ([...text].length === 1 && text !== "\uFFFD" && READABLE.test(text)) {
      found.push(text);
      i += width;
    } else {
      i += 1;
    }
  }
  const spelled = found.join("");
  return spelled.normalize("NFC") === spelled ? found : [];
}

/** Each line of `text` that spells readable characters as escapes: {line, spelled}. */
export function escapedText(text) {
  const found = [];
  text.split("\n").forEach((line, index) => {
    for (const [run] of line.matchAll(RUN)) {
      const spelled = readableCharacters(run).join("");
      if (spelled) found.push({ line: index + 1, spelled });
    }
  });
  return found;
}

const SOURCE = /\.(cpp|h|inc)$/;

/** Every escaped text in the C++ sources under `dirs` of `root`, as "file:line spells X". */
export function escapedTextUnder(root, dirs) {
  const found = [];
  const walk = (dir) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const path = join(dir, entry.name);
      if (entry.isDirectory()) walk(path);
      else if (SOURCE.test(entry.name)) {
        for (const { line, spelled } of escapedText(readFileSync(path, "utf8"))) {
          found.push(`${relative(root, path)}:${line} spells "${spelled}"`);
        }
      }
    }
  };
  for (const dir of dirs) walk(join(root, dir));
  return found;
}
