// The page's own style rules in jsdom, for the tests that check what a rule
// does to a screen (jsdom computes declared properties, not layout).
import { readFileSync } from "node:fs";
import { resolve } from "node:path";

/** Adds the named sheets of src/styles to the document; the returned function takes them away. */
export function installStyleSheets(...names: string[]): () => void {
  const style = document.head.appendChild(document.createElement("style"));
  style.textContent = names.map((name) => readFileSync(resolve(__dirname, "../src/styles", name), "utf8")).join("\n");
  return () => style.remove();
}
