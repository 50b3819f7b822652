// Splits a printed sheet into paper pages from the measures of its blocks
// laid out in one column, so that the page itself knows where each page
// starts and can number it ("Page n / N"): the web view's own page breaks are
// not visible to the page. Pure: lengths in, page plan out.
//
// A block is the unit the sheet prints whole (the letterhead, a medication
// line, the signature), unless it is a text whose lines may be carried over
// to the next page. Blocks are measured in their flow order: `start` is where
// the room a block takes begins (the end of the block before it, so spacing
// between blocks counts), `end` where it ends.

export interface MeasuredLine {
  top: number;
  bottom: number;
}

export interface MeasuredBlock {
  start: number;
  end: number;
  /** Blocks of one group share a wrapper; a page that starts inside the group repeats its opening room. */
  group?: string;
  groupHead?: number;
  /** Printed on the same page as the block after it (the signature with the footer). */
  keepWithNext?: boolean;
  /** A text that may go on over pages: its lines, and the room around them. */
  text?: {
    lines: MeasuredLine[];
    /** From the top of a continued part to its first line: the box's padding, without the label. */
    continuedHead: number;
    /** From the last line to the end of the block: padding, border, margin. */
    tail: number;
  };
}

/** A block on a page: whole, or the lines `fromLine` up to `toLine` (excluded) of a text. */
export interface PageFragment {
  block: number;
  fromLine?: number;
  toLine?: number;
}

export type PagePlan = PageFragment[][];

interface Cursor {
  page: PageFragment[];
  used: number;
}

/**
 * The pages of a sheet whose blocks measure `blocks`, each page holding at
 * most `room` of them. A block taller than a whole page gets a page of its
 * own. Always at least one page.
 */
export function paginate(blocks: readonly MeasuredBlock[], room: number): PagePlan {
  const pages: PagePlan = [];
  let cursor: Cursor = { page: [], used: 0 };
  const newPage = () => {
    pages.push(cursor.page);
    cursor = { page: [], used: 0 };
  };
  // The room a whole block takes where it stands: in flow after the block
  // before it, or at the top of a page (with its group's opening when the
  // page starts inside the group).
  const wholeHeight = (index: number) => {
    const block = blocks[index];
    const previous = blocks[index - 1];
    const flowStart = previous ? previous.end : block.start;
    let height = block.end - flowStart;
    if (cursor.page.length === 0 && previous && block.group && previous.group === block.group) height += block.groupHead ?? 0;
    return height;
  };

  for (let index = 0; index < blocks.length; index++) {
    const block = blocks[index];
    const height = wholeHeight(index);
    const withNext = block.keepWithNext && index + 1 < blocks.length ? blocks[index + 1].end - block.end : 0;
    if (cursor.used + height + withNext <= room || (cursor.page.length === 0 && !block.text)) {
      cursor.page.push({ block: index });
      cursor.used += height;
      continue;
    }
    if (!block.text || block.text.lines.length === 0) {
      newPage();
      index--; // placed again on the fresh page
      continue;
    }
    placeLines(index);
  }
  pages.push(cursor.page);
  return pages.filter((page, index) => page.length > 0 || index === 0);

  // Lines of a text go on while they fit; the rest continues on the next page.
  function placeLines(index: number) {
    const block = blocks[index];
    const text = block.text!;
    const lines = text.lines;
    const previous = blocks[index - 1];
    // From where the block starts in flow to its first line: spacing, the box's top, the label.
    const fullHead = lines[0].top - (previous ? previous.end : block.start);
    const inGroup = !!(previous && block.group && previous.group === block.group);
    let from = 0;
    while (from < lines.length) {
      const atTop = cursor.page.length === 0;
      const head = from === 0 ? fullHead : text.continuedHead;
      const opening = atTop && inGroup ? (block.groupHead ?? 0) : 0;
      let to = from;
      while (to < lines.length && cursor.used + opening + head + (lines[to].bottom - lines[from].top) + text.tail <= room) to++;
      if (to === lines.length && from === 0) {
        // Cannot happen for a block that failed to fit whole, but keeps the plan whole if it does.
        cursor.page.push({ block: index });
        cursor.used += opening + head + (lines[to - 1].bottom - lines[from].top) + text.tail;
        return;
      }
      if (to === from) {
        if (!atTop) {
          newPage();
          continue;
        }
        to = from + 1; // a line taller than a page still prints, alone
      }
      const isLast = to === lines.length;
      cursor.page.push({ block: index, fromLine: from, toLine: to });
      cursor.used += opening + head + (lines[to - 1].bottom - lines[from].top) + text.tail;
      from = to;
      if (!isLast) newPage();
    }
    // What follows the text starts from its end, as measured in flow.
  }
}

/**
 * For each page of `plan`, whether it holds a whole block taller than `room`:
 * such a page cannot keep to one paper page, and is left to run on over the
 * next ones rather than cut at its foot.
 */
export function overfullPages(plan: PagePlan, blocks: readonly MeasuredBlock[], room: number): boolean[] {
  return plan.map((page) =>
    page.some((fragment) => fragment.fromLine === undefined && blocks[fragment.block].end - blocks[fragment.block].start > room),
  );
}
