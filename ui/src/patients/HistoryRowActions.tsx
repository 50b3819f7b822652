// The actions at the end of a history row: open, then print, duplicate and
// delete, the last three disabled while an action of the row runs.
import type { ReactNode } from "react";
import { Copy, Printer, Trash2 } from "lucide-react";
import { IconButton } from "../ui";

export interface HistoryRowActionsProps {
  openLabel: string;
  openIcon: ReactNode;
  busy: boolean;
  onOpen: () => void;
  onPrint: () => void;
  onDuplicate: () => void;
  onDelete: () => void;
}

export function HistoryRowActions({ openLabel, openIcon, busy, onOpen, onPrint, onDuplicate, onDelete }: HistoryRowActionsProps) {
  return (
    <div className="row-actions">
      <IconButton label={openLabel} onClick={onOpen}>
        {openIcon}
      </IconButton>
      <IconButton label="Imprimer" disabled={busy} onClick={onPrint}>
        <Printer size={15} />
      </IconButton>
      <IconButton label="Dupliquer" disabled={busy} onClick={onDuplicate}>
        <Copy size={15} />
      </IconButton>
      <IconButton label="Supprimer" variant="danger" disabled={busy} onClick={onDelete}>
        <Trash2 size={15} />
      </IconButton>
    </div>
  );
}
