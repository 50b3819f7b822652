// One row of the certificates list: the row opens the certificate; its
// action buttons do their own work without opening it.
import { Copy, FileBadge, Printer, Trash2 } from "lucide-react";
import type { CertificateSummary } from "../api/types";
import { formatDateShort, initialsOf, nameParts } from "../lib/format";
import { Avatar, IconButton } from "../ui";
import { CertificateKindBadge } from "./CertificateKindBadge";
import { daysLabel } from "./certificateModel";

export interface CertificateRowProps {
  row: CertificateSummary;
  busy: boolean;
  onOpen: (row: CertificateSummary) => void;
  onPrint: (row: CertificateSummary) => void;
  onDuplicate: (row: CertificateSummary) => void;
  onDelete: (row: CertificateSummary) => void;
}

export function CertificateRow({ row, busy, onOpen, onPrint, onDuplicate, onDelete }: CertificateRowProps) {
  return (
    <tr
      className="clickable-row"
      tabIndex={0}
      aria-label={`Ouvrir le certificat ${row.number}`}
      onClick={() => onOpen(row)}
      onKeyDown={(event) => {
        if (event.key === "Enter" && event.target === event.currentTarget) onOpen(row);
      }}
    >
      <td>
        <span className="prescription-number">{row.number}</span>
      </td>
      <td>
        <div className="person-cell">
          <Avatar initials={initialsOf(nameParts(row.patientName))} tone={row.id} size="sm" />
          <div>
            <strong>{row.patientName}</strong>
            <small>{row.reason || "Sans motif renseigné"}</small>
          </div>
        </div>
      </td>
      <td>
        <CertificateKindBadge kind={row.kind} />
      </td>
      <td>{formatDateShort(row.date)}</td>
      <td>
        {row.kind === "repos" ? (
          <div className="cert-period-cell">
            {/* In a narrow window the end date goes under the start rather than under the actions. */}
            <span>
              <span className="cert-period-date">{`${formatDateShort(row.startDate)} →`}</span>{" "}
              <span className="cert-period-date">{formatDateShort(row.endDate)}</span>
            </span>
            <small>{daysLabel(row.days)}</small>
          </div>
        ) : (
          <span className="cert-inline-muted">Consultation du jour</span>
        )}
      </td>
      <td className="td-actions" onClick={(event) => event.stopPropagation()}>
        <div className="row-actions">
          <IconButton label="Ouvrir" size="sm" onClick={() => onOpen(row)}>
            <FileBadge size={15} />
          </IconButton>
          <IconButton label="Imprimer" size="sm" disabled={busy} onClick={() => onPrint(row)}>
            <Printer size={15} />
          </IconButton>
          <IconButton label="Dupliquer" size="sm" disabled={busy} onClick={() => onDuplicate(row)}>
            <Copy size={15} />
          </IconButton>
          <IconButton label="Supprimer" size="sm" variant="danger" disabled={busy} onClick={() => onDelete(row)}>
            <Trash2 size={15} />
          </IconButton>
        </div>
      </td>
    </tr>
  );
}
