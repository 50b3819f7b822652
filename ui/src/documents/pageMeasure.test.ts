import { afterEach, describe, expect, it } from "vitest";
import { measureSheet } from "./pageMeasure";
import type { SheetBlock } from "./sheetBlocks";

// jsdom lays nothing out: each element is given the box it would have.
function boxed(tag: string, top: number, bottom: number, margins = { top: 0, bottom: 0 }, className = ""): HTMLElement {
  const element = document.createElement(tag);
  if (className) element.className = className;
  element.style.marginTop = `${margins.top}px`;
  element.style.marginBottom = `${margins.bottom}px`;
  element.getBoundingClientRect = () => ({ top, bottom, left: 0, right: 100, width: 100, height: bottom - top, x: 0, y: top, toJSON: () => ({}) });
  return element;
}

const block = (key: string, extra: Partial<SheetBlock> = {}): SheetBlock => ({ key, node: null, ...extra });

afterEach(() => {
  document.body.innerHTML = "";
});

describe("measureSheet", () => {
  it("should measure each block from the column's top with its margins, the blocks of a group wrapper one by one", () => {
    const inner = boxed("div", 100, 900);
    const header = boxed("div", 100, 180, { top: 0, bottom: 12 });
    const items = boxed("div", 200, 400, { top: 8, bottom: 0 }, "sheet-items");
    const first = boxed("div", 210, 300, { top: 4, bottom: 0 });
    const second = boxed("div", 300, 400);
    items.append(first, second);
    const signature = boxed("div", 420, 500);
    inner.append(header, items, signature);
    document.body.append(inner);

    const { blocks, lineStarts } = measureSheet(inner, [
      block("header"),
      block("line-1", { group: "items" }),
      block("line-2", { group: "items" }),
      block("signature", { keepWithNext: true }),
    ]);
    expect(blocks).toEqual([
      { start: 0, end: 92 },
      { start: 106, end: 200, group: "items", groupHead: 14 },
      { start: 200, end: 300, group: "items", groupHead: 14 },
      { start: 320, end: 400, keepWithNext: true },
    ]);
    expect(lineStarts).toEqual([undefined, undefined, undefined, undefined]);
  });

  it("should refuse a sheet that drew another number of blocks than it was given", () => {
    const inner = boxed("div", 0, 100);
    inner.append(boxed("div", 0, 50));
    expect(() => measureSheet(inner, [block("a"), block("b")])).toThrow("a sheet of 2 blocks drew 1");
  });
});
