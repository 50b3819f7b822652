import { describe, expect, it } from "vitest";
import { overfullPages, paginate, type MeasuredBlock } from "./pagination";

/** Blocks of the given heights, one after the other from 0. */
function stack(heights: number[], extra: Record<number, Partial<MeasuredBlock>> = {}): MeasuredBlock[] {
  let y = 0;
  return heights.map((height, index) => {
    const block = { start: y, end: y + height, ...extra[index] };
    y += height;
    return block;
  });
}

/** A text block of `count` lines of 10 from `start`, with a head of `head` and a tail of 2. */
function text(start: number, head: number, count: number): MeasuredBlock {
  const lines = Array.from({ length: count }, (_, i) => ({ top: start + head + 10 * i, bottom: start + head + 10 * (i + 1) }));
  return { start, end: start + head + 10 * count + 2, text: { lines, continuedHead: 3, tail: 2 } };
}

const blocksOf = (plan: ReturnType<typeof paginate>) => plan.map((page) => page.map((f) => f.block));

describe("paginate", () => {
  it.each([
    ["nothing", [], [[]]],
    ["blocks that fit on one page", [30, 30, 40], [[0, 1, 2]]],
    ["a block that starts a new page when it does not fit", [60, 30, 20], [[0, 1], [2]]],
    ["a block taller than a page, alone on its own", [20, 150, 20], [[0], [1], [2]]],
  ])("should lay out %s", (_name, heights, pages) => {
    expect(blocksOf(paginate(stack(heights), 100))).toEqual(pages);
  });

  it("should count the room between blocks, measured from the end of the block before", () => {
    // A gap of 15 between the two: 50 + 15 + 40 > 100.
    const blocks: MeasuredBlock[] = [
      { start: 0, end: 50 },
      { start: 50, end: 105 },
    ];
    expect(blocksOf(paginate(blocks, 100))).toEqual([[0], [1]]);
  });

  it("should keep the signature with the footer", () => {
    expect(blocksOf(paginate(stack([70, 20, 20], { 1: { keepWithNext: true } }), 100))).toEqual([[0], [1, 2]]);
    expect(blocksOf(paginate(stack([50, 20, 20], { 1: { keepWithNext: true } }), 100))).toEqual([[0, 1, 2]]);
  });

  it("should repeat a group's opening on a page that starts inside the group", () => {
    // Items of 30 in a list that opens with 8: the third item needs 38 on the new page.
    const blocks = stack([40, 30, 30, 30], { 1: { group: "items" }, 2: { group: "items" }, 3: { group: "items", groupHead: 8 } });
    expect(blocksOf(paginate(blocks, 100))).toEqual([[0, 1, 2], [3]]);
    expect(blocksOf(paginate(blocks, 37))).toEqual([[0], [1], [2], [3]]);
  });

  it("should carry the lines of a text that does not fit over to the next pages", () => {
    // 40 of blocks, then a text with a head of 12 and 20 lines: 6 lines fit below (40 + 12 + 60 + 2 = 114).
    const blocks = [{ start: 0, end: 40 }, text(40, 12, 20), { start: 254, end: 274 }];
    const plan = paginate(blocks, 115);
    expect(plan).toEqual([
      [{ block: 0 }, { block: 1, fromLine: 0, toLine: 6 }],
      // Continued parts: 3 + 10 n + 2 <= 115, so 11 lines.
      [{ block: 1, fromLine: 6, toLine: 17 }],
      [{ block: 1, fromLine: 17, toLine: 20 }, { block: 2 }],
    ]);
  });

  it("should start a text on the next page when not even its first line fits", () => {
    const blocks = [{ start: 0, end: 95 }, text(95, 12, 3)];
    expect(paginate(blocks, 100)).toEqual([[{ block: 0 }], [{ block: 1 }]]);
  });

  it("should print alone a line taller than a page", () => {
    const tall: MeasuredBlock = { start: 0, end: 205, text: { lines: [{ top: 0, bottom: 200 }, { top: 200, bottom: 203 }], continuedHead: 0, tail: 2 } };
    expect(paginate([tall], 100)).toEqual([[{ block: 0, fromLine: 0, toLine: 1 }], [{ block: 0, fromLine: 1, toLine: 2 }]]);
  });
});

describe("overfullPages", () => {
  it("should mark only the pages that hold a whole block taller than a page", () => {
    const blocks = [...stack([20, 150, 20]), text(190, 5, 30)];
    const plan = paginate(blocks, 100);
    expect(overfullPages(plan, blocks, 100)).toEqual(plan.map((page) => page.some((f) => f.block === 1)));
    expect(overfullPages(plan, blocks, 100).filter(Boolean)).toHaveLength(1);
  });
});
