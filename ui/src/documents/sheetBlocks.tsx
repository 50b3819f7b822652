// A sheet as a list of blocks, the units it is printed in: drawn in one
// column for the editors' previews (SheetFlow), or page by page for print
// (PagedSheet). Blocks of one group (the medication lines, the certificate's
// text) stand inside one wrapper, as in the single-column sheet.
import { Fragment, type ReactNode } from "react";
import type { Profile } from "../api/types";
import type { PageFragment } from "./pagination";
import type { Paper } from "./sheetText";

export type SheetGroup = "items" | "cert-content";

export interface SheetBlock {
  key: string;
  /** One element; drawn whole unless `text` is set. */
  node: ReactNode;
  group?: SheetGroup;
  /** The signature: printed on the page of the footer. */
  keepWithNext?: boolean;
  /** The signature and footer: at the bottom of the last page. */
  end?: boolean;
  /**
   * A text whose lines may go on over pages: `render` draws the part of
   * `value` given, as the continuation of the block when `continued` (no
   * label). Its text stands alone in the element marked `data-sheet-text`.
   */
  text?: { value: string; render: (part: string, continued: boolean) => ReactNode };
}

/** What a sheet is drawn from: its paper, merged profile, root classes and blocks. */
export interface SheetModel {
  paper: Paper;
  profile: Profile;
  extraClass?: string;
  blocks: SheetBlock[];
  /** What every printed page repeats: the document's number and the patient's name. */
  number: string;
  patientName: string;
}

function groupWrapper(group: SheetGroup, key: string, children: ReactNode[]): ReactNode {
  return group === "items" ? (
    <ol key={key} className="sheet-items">
      {children}
    </ol>
  ) : (
    <div key={key} className="cert-content">
      {children}
    </div>
  );
}

interface Drawn {
  key: string;
  group?: SheetGroup;
  node: ReactNode;
}

/** The drawn blocks, each run of one group inside its wrapper. */
export function groupRuns(drawn: Drawn[]): ReactNode[] {
  const out: ReactNode[] = [];
  let run: { group: SheetGroup; nodes: ReactNode[] } | null = null;
  const close = () => {
    if (run) out.push(groupWrapper(run.group, `group-${out.length}`, run.nodes));
    run = null;
  };
  for (const { key, group, node: bare } of drawn) {
    const node = <Fragment key={key}>{bare}</Fragment>;
    if (!group) {
      close();
      out.push(node);
    } else {
      if (run === null || (run as { group: SheetGroup }).group !== group) {
        close();
        run = { group, nodes: [] };
      }
      (run as { nodes: ReactNode[] }).nodes.push(node);
    }
  }
  close();
  return out;
}

/** A block as drawn on a page: whole, or the part of its text that the fragment holds. */
export function drawFragment(block: SheetBlock, fragment: PageFragment, lineStarts: readonly number[] | undefined): ReactNode {
  if (!block.text || fragment.fromLine === undefined || !lineStarts) return block.node;
  const from = lineStarts[fragment.fromLine];
  const to = fragment.toLine === undefined || fragment.toLine >= lineStarts.length ? block.text.value.length : lineStarts[fragment.toLine];
  const continued = fragment.fromLine > 0;
  // A line break kept at either end of a part would print as an empty line.
  const part = block.text.value.slice(from, to);
  return block.text.render(continued ? part.trim() : part.trimEnd(), continued);
}

/** The blocks in one column, as the previews show the sheet. */
export function SheetFlow({ blocks }: { blocks: SheetBlock[] }) {
  return <>{groupRuns(blocks.map((block) => ({ key: block.key, group: block.group, node: block.node })))}</>;
}
