// The pager under a list; nothing when everything fits on one page.
import { ChevronLeft, ChevronRight } from "lucide-react";
import { IconButton } from "./IconButton";

const NUMBER = new Intl.NumberFormat("fr-FR");

export interface PaginationProps {
  page: number;
  pageSize: number;
  total: number;
  onChange: (page: number) => void;
}

export function Pagination({ page, pageSize, total, onChange }: PaginationProps) {
  const pages = Math.max(1, Math.ceil(total / pageSize));
  if (pages <= 1) return null;
  const first = total === 0 ? 0 : page * pageSize + 1;
  const last = Math.min(total, (page + 1) * pageSize);
  return (
    <div className="pagination">
      <span className="pagination-info">
        {NUMBER.format(first)}–{NUMBER.format(last)} sur {NUMBER.format(total)}
      </span>
      <div className="pagination-actions">
        <IconButton label="Page précédente" size="sm" disabled={page === 0} onClick={() => onChange(page - 1)}>
          <ChevronLeft size={16} />
        </IconButton>
        <span className="pagination-page">
          {page + 1} / {pages}
        </span>
        <IconButton label="Page suivante" size="sm" disabled={page + 1 >= pages} onClick={() => onChange(page + 1)}>
          <ChevronRight size={16} />
        </IconButton>
      </div>
    </div>
  );
}
