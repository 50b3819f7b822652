// The patient's certificates, newest first as the host orders them, with
// open, print, duplicate and delete.
import { Copy, FileBadge, FilePlusCorner, Plus, Printer, Trash2 } from "lucide-react";
import { api } from "../api/api";
import type { CertificateSummary } from "../api/types";
import { useApp } from "../app/AppContext";
import { formatDateLong } from "../lib/format";
import { useRowAction } from "../lib/useRowAction";
import { useCertificatePrint } from "../certificates/useCertificatePrint";
import { Badge, Button, EmptyState, IconButton } from "../ui";
import { certificateMeta } from "./patientText";
import { ShowMoreRows, useShownRows } from "./shownRows";

export interface CertificateHistoryProps {
  patientId: number;
  certificates: CertificateSummary[];
  /** Reloads the record and the page-wide counters after a change. */
  onChanged: () => void;
}

/** "Afficher les 20 suivants", or "Afficher le suivant" for the last one. */
export function nextCertificatesLabel(next: number): string {
  return next === 1 ? "Afficher le suivant" : `Afficher les ${next} suivants`;
}

export function CertificateHistory({ patientId, certificates, onChanged }: CertificateHistoryProps) {
  const { navigate, toast, confirm } = useApp();
  const { busyId, run } = useRowAction();
  const { shown, next, showMore } = useShownRows(certificates);
  const printCertificate = useCertificatePrint();
  const newCertificate = () => navigate({ page: "certificate", patientId });

  const printOne = (row: CertificateSummary) => run(row.id, () => printCertificate(row.id));

  const duplicate = (row: CertificateSummary) =>
    run(row.id, async () => {
      const copy = await api.duplicateCertificate(row.id);
      toast.success(`Certificat dupliqué : ${copy.certificate.number}`);
      onChanged();
      navigate({ page: "certificate", id: copy.certificate.id });
    });

  const remove = (row: CertificateSummary) =>
    run(row.id, async () => {
      const confirmed = await confirm({
        title: `Supprimer le certificat ${row.number} ?`,
        description: `Le certificat du ${formatDateLong(row.date)} sera définitivement supprimé.`,
        confirmLabel: "Supprimer",
        danger: true,
      });
      if (!confirmed) return;
      await api.deleteCertificate(row.id);
      toast.success("Certificat supprimé.");
      onChanged();
    });

  return (
    <section className="card history-card certificate-history-card">
      <div className="card-head">
        <div>
          <h2>Historique des certificats</h2>
          <p>Certificats de présence et de repos de ce patient.</p>
        </div>
        <Button type="button" size="sm" variant="ghost" icon={<Plus size={15} />} onClick={newCertificate}>
          Ajouter
        </Button>
      </div>
      {certificates.length === 0 ? (
        <EmptyState
          icon={<FileBadge size={22} />}
          title="Aucun certificat"
          description="Ce patient n'a pas encore de certificat enregistré."
          action={
            <Button type="button" size="sm" icon={<FilePlusCorner size={15} />} onClick={newCertificate}>
              Créer un certificat
            </Button>
          }
        />
      ) : (
        <>
          <div className="history-list">
            {shown.map((row) => (
              <div className="history-row" key={row.id}>
                <div className="history-date">
                  <strong>{formatDateLong(row.date)}</strong>
                  <small>{row.number}</small>
                </div>
                {row.kind === "repos" ? <Badge tone="warning">Repos</Badge> : <Badge tone="accent">Présence</Badge>}
                <div className="history-meta">{certificateMeta(row)}</div>
                <div className="row-actions">
                  <IconButton label="Ouvrir le certificat" onClick={() => navigate({ page: "certificate", id: row.id })}>
                    <FileBadge size={15} />
                  </IconButton>
                  <IconButton label="Imprimer" disabled={busyId === row.id} onClick={() => void printOne(row)}>
                    <Printer size={15} />
                  </IconButton>
                  <IconButton label="Dupliquer" disabled={busyId === row.id} onClick={() => void duplicate(row)}>
                    <Copy size={15} />
                  </IconButton>
                  <IconButton label="Supprimer" variant="danger" disabled={busyId === row.id} onClick={() => void remove(row)}>
                    <Trash2 size={15} />
                  </IconButton>
                </div>
              </div>
            ))}
          </div>
          <ShowMoreRows next={next} label={nextCertificatesLabel} onClick={showMore} />
        </>
      )}
    </section>
  );
}
