// Reads the measures of a sheet laid out in one column, off screen at its
// paper's width and with its print rules, for the page planner: where each
// block starts and ends, the lines of the texts that may go on over pages,
// and where in each text its lines begin. Needs a laid-out document.
import type { MeasuredBlock, MeasuredLine } from "./pagination";
import type { SheetBlock } from "./sheetBlocks";

export interface SheetMeasures {
  blocks: MeasuredBlock[];
  /** For each text block, the offset in its text where each measured line begins. */
  lineStarts: (number[] | undefined)[];
}

const GROUP_CLASSES = ["sheet-items", "cert-content"];

function outerTop(element: Element): number {
  return element.getBoundingClientRect().top - parseFloat(getComputedStyle(element).marginTop || "0");
}

function outerBottom(element: Element): number {
  return element.getBoundingClientRect().bottom + parseFloat(getComputedStyle(element).marginBottom || "0");
}

/** The block elements of the column, in order: its children, and the children of its group wrappers. */
function blockElements(inner: Element): Element[] {
  const out: Element[] = [];
  for (const child of inner.children) {
    if (GROUP_CLASSES.some((name) => child.classList.contains(name))) out.push(...child.children);
    else out.push(child);
  }
  return out;
}

/** The top of the first character from `offset` on that is drawn; Infinity past the end. */
function drawnTop(node: Text, offset: number, range: Range): number {
  for (let i = offset; i < node.length; i++) {
    range.setStart(node, i);
    range.setEnd(node, i + 1);
    // A character at the start of a line also reports an empty box at the
    // end of the line before; only a box with ink says where it stands.
    for (const rect of range.getClientRects()) if (rect.width > 0 && rect.height > 0) return rect.top;
  }
  return Infinity;
}

/** The lines of the text node, top to bottom, and the offset where each begins. */
function measureLines(node: Text): { lines: MeasuredLine[]; starts: number[] } {
  const range = document.createRange();
  range.selectNodeContents(node);
  const lines: MeasuredLine[] = [];
  // One rect per line box, or more where a line mixes directions: merged by their top.
  for (const rect of [...range.getClientRects()].filter((r) => r.width > 0 && r.height > 0).sort((a, b) => a.top - b.top)) {
    const last = lines[lines.length - 1];
    if (last && rect.top < last.bottom - 1) last.bottom = Math.max(last.bottom, rect.bottom);
    else lines.push({ top: rect.top, bottom: rect.bottom });
  }
  // Each line's first character: the first whose top reaches the line.
  const starts = lines.map((line, index) => {
    if (index === 0) return 0;
    let low = 0;
    let high = node.length;
    while (low < high) {
      const mid = (low + high) >> 1;
      if (drawnTop(node, mid, range) >= line.top - 1) high = mid;
      else low = mid + 1;
    }
    return low;
  });
  return { lines, starts };
}

/** The measures of `blocks` drawn in the column `inner` (a sheet's `sheet-inner`). */
export function measureSheet(inner: Element, blocks: readonly SheetBlock[]): SheetMeasures {
  const elements = blockElements(inner);
  if (elements.length !== blocks.length) throw new Error(`a sheet of ${blocks.length} blocks drew ${elements.length}`);
  const origin = inner.getBoundingClientRect().top;
  const measured: MeasuredBlock[] = [];
  const lineStarts: (number[] | undefined)[] = [];
  elements.forEach((element, index) => {
    const block = blocks[index];
    const top = outerTop(element);
    const entry: MeasuredBlock = { start: top - origin, end: outerBottom(element) - origin };
    if (block.group) {
      entry.group = block.group;
      const wrapper = element.parentElement!;
      // What a wrapper adds above its first block: its own margin and padding.
      entry.groupHead = outerTop(wrapper.firstElementChild!) - outerTop(wrapper);
    }
    if (block.keepWithNext) entry.keepWithNext = true;
    let starts: number[] | undefined;
    const holder = block.text ? element.querySelector("[data-sheet-text]") : null;
    const node = holder?.firstChild;
    if (block.text && node instanceof Text) {
      const { lines, starts: found } = measureLines(node);
      if (lines.length > 0) {
        const label = element.querySelector(".sheet-label");
        const labelRoom = label ? outerBottom(label) - outerTop(label) : 0;
        entry.text = {
          lines: lines.map((line) => ({ top: line.top - origin, bottom: line.bottom - origin })),
          continuedHead: lines[0].top - top - labelRoom,
          tail: outerBottom(element) - lines[lines.length - 1].bottom,
        };
        starts = found;
      }
    }
    measured.push(entry);
    lineStarts.push(starts);
  });
  return { blocks: measured, lineStarts };
}
