// A sheet for print, split into its paper pages by the page itself: the web
// view breaks pages where it likes and tells no one, so a page could carry
// neither its number nor whose it is. The sheet is first laid out in one
// column off screen, at its paper's width and with its print rules; its
// blocks are measured and planned into pages (pagination.ts), each page as
// high as the paper less the host's top and bottom margins; every page then
// ends with the document's number, the patient's name and "Page n / N". The
// letterhead stays on page 1. Until the plan is made, the one column prints.
import { Fragment, useLayoutEffect, useRef, useState, type CSSProperties, type ReactNode } from "react";
import { createPortal } from "react-dom";
import { overfullPages, paginate, type PagePlan } from "./pagination";
import { measureSheet } from "./pageMeasure";
import { SheetFlow, drawFragment, groupRuns, type SheetModel } from "./sheetBlocks";
import { PAPER_MM, accentOf, type Paper } from "./sheetText";

/** The height of one page's box: the paper less the host's margins, and half a millimetre for rounding. */
export const PAGE_HEIGHT_MM: Record<Paper, number> = {
  A4: PAPER_MM.A4.height - 14 - 11 - 0.5,
  A5: PAPER_MM.A5.height - 10 - 8 - 0.5,
};
// Room kept free on each page against the small differences between the
// screen's layout, where the blocks are measured, and print's.
const SAFETY_MM = 1.5;
const PX_PER_MM = 96 / 25.4;

function sheetClasses(model: SheetModel, extra: string): string {
  return ["sheet", `sheet-${model.paper.toLowerCase()}`, model.extraClass, extra].filter((c) => !!c).join(" ");
}

/** "ORD-2025-0007 · Amel Ben Salah" at the left, "Page 1 / 2" at the right. */
export function PageMark({ model, page, pages }: { model: SheetModel; page: number; pages: number }) {
  const whose = [model.number, model.patientName].filter((part) => !!part).join(" · ");
  return (
    <div className="sheet-page-mark">
      <span>{whose}</span>
      <span className="sheet-page-count">{`Page ${page} / ${pages}`}</span>
    </div>
  );
}

interface Plan {
  pages: PagePlan;
  lineStarts: (number[] | undefined)[];
  overfull: boolean[];
}

export function PagedSheet({ model }: { model: SheetModel }) {
  const measure = useRef<HTMLDivElement>(null);
  const [plan, setPlan] = useState<{ model: SheetModel; plan: Plan } | null>(null);
  const current = plan && plan.model === model ? plan.plan : null;
  const style = { "--sheet-accent": accentOf(model.profile) } as CSSProperties;

  useLayoutEffect(() => {
    if (current) return;
    const root = measure.current;
    if (!root) return;
    let cancelled = false;
    const make = () => {
      if (cancelled) return;
      const inner = root.querySelector(".sheet-inner");
      const page = root.querySelector(".sheet-page");
      if (!inner || !page) return;
      const measures = measureSheet(inner, model.blocks);
      // The page's bottom padding holds its mark.
      const markRoom = parseFloat(getComputedStyle(page).paddingBottom || "0");
      const room = (PAGE_HEIGHT_MM[model.paper] - SAFETY_MM) * PX_PER_MM - markRoom;
      const pages = paginate(measures.blocks, room);
      setPlan({ model, plan: { pages, lineStarts: measures.lineStarts, overfull: overfullPages(pages, measures.blocks, room) } });
    };
    // A logo not yet decoded has no height: measure once it has.
    const images = [...root.querySelectorAll("img")].filter((img) => !img.complete && typeof img.decode === "function");
    if (images.length === 0) make();
    else Promise.all(images.map((img) => img.decode().catch(() => undefined))).then(make);
    return () => {
      cancelled = true;
    };
  }, [model, current]);

  if (!current) {
    return (
      <>
        {/* Outside the print area, which the screen does not lay out. */}
        {createPortal(
          <div className="sheet-measure-area" aria-hidden="true" ref={measure}>
            <article className={sheetClasses(model, "sheet-measure")} style={style}>
              <div className="sheet-inner">
                <SheetFlow blocks={model.blocks} />
              </div>
              {/* Read for the room its mark takes. */}
              <div className="sheet-page" />
            </article>
          </div>,
          document.body,
        )}
        <article className={sheetClasses(model, "")} style={style}>
          <div className="sheet-inner">
            <SheetFlow blocks={model.blocks} />
          </div>
        </article>
      </>
    );
  }

  const count = current.pages.length;
  return (
    <article className={sheetClasses(model, "sheet-paged")} style={style}>
      {current.pages.map((fragments, index) => {
        const drawn = fragments.map((fragment) => {
          const block = model.blocks[fragment.block];
          return { key: block.key, group: block.group, end: block.end, node: drawFragment(block, fragment, current.lineStarts[fragment.block]) };
        });
        const body = drawn.filter((d) => !d.end);
        const end = drawn.filter((d) => d.end);
        // A page without a stretching group keeps its mark at the bottom, and
        // the last its signature and footer, through a filler.
        const filler: ReactNode = body.some((d) => d.group) ? null : <div key="fill" className="sheet-page-fill" />;
        return (
          <div key={index} className={current.overfull[index] ? "sheet-inner sheet-page sheet-page-overfull" : "sheet-inner sheet-page"}>
            {groupRuns(body)}
            {filler}
            {end.map((d) => (
              <Fragment key={d.key}>{d.node}</Fragment>
            ))}
            <PageMark model={model} page={index + 1} pages={count} />
          </div>
        );
      })}
    </article>
  );
}
