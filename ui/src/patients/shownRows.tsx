// A history draws its newest rows at once and the older ones on demand, a
// batch at a time, so that a record with years of documents opens as fast as
// a new one. What is shown survives a reload of the same record (after a
// delete or a copy the doctor stays where they were reading). The rows shown
// stand in small groups that the web view lays out and paints only once they
// come near the view.
import { useState, type ReactNode } from "react";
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

/** The history's list: `rows` drawn by `row`, in groups of five. */
export function HistoryList<T extends { id: number }>({ rows, row }: { rows: T[]; row: (item: T) => ReactNode }) {
  const groups: T[][] = [];
  for (let i = 0; i < rows.length; i += ROWS_PER_GROUP) groups.push(rows.slice(i, i + ROWS_PER_GROUP));
  return (
    <div className="history-list">
      {groups.map((group) => (
        <div className="history-group" key={group[0].id}>
          {group.map(row)}
        </div>
      ))}
    </div>
  );
}
