// A history draws its newest rows at once and the older ones on demand, a
// batch at a time, so that a record with years of documents opens as fast as
// a new one. What is shown survives a reload of the same record (after a
// delete or a copy the doctor stays where they were reading). The rows shown
// stand in small groups: the first is drawn at once, each other one once it
// comes near the view (until then a space of its height holds its place), and
// the web view lays out and paints a group only while it is near the view.
import { useEffect, useRef, useState, type ReactNode, type RefObject } from "react";
import { ChevronDown } from "lucide-react";
import { Button } from "../ui";

export const HISTORY_BATCH = 20;
const ROWS_PER_GROUP = 5;

export interface ShownRows<T> {
  shown: T[];
  /** How many rows the next batch adds: 0 when every row is shown. */
  next: number;
  showMore: () => void;
}

export function useShownRows<T>(rows: T[], batch = HISTORY_BATCH): ShownRows<T> {
  const [limit, setLimit] = useState(batch);
  return {
    shown: rows.length > limit ? rows.slice(0, limit) : rows,
    next: Math.min(batch, Math.max(rows.length - limit, 0)),
    showMore: () => setLimit((current) => current + batch),
  };
}

/** The button under a history that draws its next batch; nothing once all are drawn. */
export function ShowMoreRows({ next, label, onClick }: { next: number; label: (next: number) => string; onClick: () => void }) {
  if (next === 0) return null;
  return (
    <div className="history-more">
      <Button type="button" size="sm" variant="ghost" icon={<ChevronDown size={15} />} onClick={onClick}>
        {label(next)}
      </Button>
    </div>
  );
}

/** How far beyond the view a group is drawn, so that it is there when scrolled to. */
const DRAW_AHEAD = "600px 0px";

/**
 * The number of `groups` drawn: the first, and every one up to the furthest
 * that has come near the view. All of them where the web view cannot tell.
 */
function useGroupsNearView(list: RefObject<HTMLDivElement | null>, groups: number): number {
  const canTell = typeof IntersectionObserver !== "undefined";
  const [drawn, setDrawn] = useState(1);
  useEffect(() => {
    const element = list.current;
    if (!canTell || !element || drawn >= groups) return;
    const observer = new IntersectionObserver(
      (entries) => {
        let furthest = 0;
        for (const entry of entries) {
          if (entry.isIntersecting) furthest = Math.max(furthest, Number((entry.target as HTMLElement).dataset.group) + 1);
        }
        if (furthest > 0) setDrawn((current) => Math.max(current, furthest));
      },
      { rootMargin: DRAW_AHEAD },
    );
    for (const pending of element.querySelectorAll(".history-group-pending")) observer.observe(pending);
    return () => observer.disconnect();
  }, [list, canTell, drawn, groups]);
  return canTell ? drawn : groups;
}

/** The history's list: `rows` drawn by `row`, in groups of five. */
export function HistoryList<T extends { id: number }>({ rows, row }: { rows: T[]; row: (item: T) => ReactNode }) {
  const groups: T[][] = [];
  for (let i = 0; i < rows.length; i += ROWS_PER_GROUP) groups.push(rows.slice(i, i + ROWS_PER_GROUP));
  const list = useRef<HTMLDivElement>(null);
  const drawn = useGroupsNearView(list, groups.length);
  return (
    <div className="history-list" ref={list}>
      {groups.map((group, i) =>
        i < drawn ? (
          <div className="history-group" key={group[0].id}>
            {group.map(row)}
          </div>
        ) : (
          <div
            className="history-group-pending"
            key={group[0].id}
            data-group={i}
            style={{ height: `calc(${group.length} * var(--history-row-height))` }}
          />
        ),
      )}
    </div>
  );
}
