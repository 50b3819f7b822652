// Every mark that shows where the keyboard is stands at least 3:1 against
// what surrounds it, read from the style sheets themselves (colours with an
// alpha are laid over their background first).
import { readFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";

const here = dirname(fileURLToPath(import.meta.url));
const sheet = (name: string) => readFileSync(join(here, name), "utf8").replace(/\/\*[\s\S]*?\*\//g, "");
const theme = Object.fromEntries([...sheet("theme.css").matchAll(/(--[\w-]+):\s*(#[0-9a-f]{3,8})\s*;/gi)].map((m) => [m[1], m[2]]));

function rgba(colour: string): [number, number, number, number] {
  const named = colour.startsWith("var(") ? theme[colour.slice(4, -1)] : colour;
  let hex = named.slice(1);
  if (hex.length <= 4) hex = [...hex].map((c) => c + c).join("");
  const channel = (i: number) => parseInt(hex.slice(i, i + 2), 16);
  return [channel(0), channel(2), channel(4), hex.length === 8 ? channel(6) / 255 : 1];
}

function luminance([r, g, b]: number[]): number {
  const linear = (c: number) => {
    const s = c / 255;
    return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

function contrast(mark: string, background: string): number {
  const [r, g, b, a] = rgba(mark);
  const under = rgba(background);
  const laid = [r, g, b].map((c, i) => c * a + under[i] * (1 - a));
  const [light, dark] = [luminance(laid), luminance(under)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

/** The colour the rule of exactly `selector` in `file` draws its mark with (outline or box-shadow). */
function markOf(file: string, selector: string): string | null {
  for (const rule of sheet(file).matchAll(/([^{}]+)\{([^}]*)\}/g)) {
    if (rule[1].trim().replace(/\s+/g, " ") !== selector) continue;
    const mark = /(?:outline|box-shadow):[^;]*?(#[0-9a-f]{3,8}|var\(--[\w-]+\))/i.exec(rule[2]);
    if (mark) return mark[1];
  }
  return null;
}

describe("focus marks", () => {
  it.each([
    ["the ring of a button on a card", "kit.css", ":where(button, a[href]):not(.sidebar *):focus-visible", "#ffffff"],
    ["the ring of a button on the page", "kit.css", ":where(button, a[href]):not(.sidebar *):focus-visible", "var(--bg)"],
    ["the ring on a list row's cells", "layout.css", ".clickable-row:focus-visible > td", "#ffffff"],
    ["the ring on a list row's cells under the mouse", "layout.css", ".clickable-row:focus-visible > td", "#f8fbfa"],
    ["the ring of a picker's highlighted option", "pickers.css", ".patient-option-active, .med-option-active", "var(--accent-softer)"],
    ["the ring of the chosen patient's card", "pickers.css", ".selected-patient:focus", "var(--bg)"],
  ])("%s stands at least 3:1 against its surroundings", (_case, file, selector, background) => {
    const mark = markOf(file, selector);
    expect(mark, `no focus mark for ${selector}`).not.toBeNull();
    expect(contrast(mark!, background)).toBeGreaterThanOrEqual(3);
  });
});
