// The patient's certificates, newest first as the host orders them, with
// open, print, duplicate and delete.
import { FileBadge, FilePlusCorner, Plus } from "lucide-react";
import { api } from "../api/api";
import type { CertificateSummary } from "../api/types";
import { useApp } from "../app/AppContext";
import { formatDateLong } from "../lib/format";
import { useRowAction } from "../lib/useRowAction";
import { useCertificatePrint } from "../certificates/useCertificatePrint";
import { Badge, Button, EmptyState } from "../ui";
import { certificateMeta } from "./patientText";
import { HistoryRowActions } from "./HistoryRowActions";
import { HistoryList, ShowMoreRows, useShownRows } from "./shownRows";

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
          <HistoryList
            rows={shown}
            row={(row) => (
              <div className="history-row" key={row.id}>
                <div className="history-date">
                  <strong>{formatDateLong(row.date)}</strong>
                  <small>{row.number}</small>
                </div>
                {row.kind === "repos" ? <Badge tone="warning">Repos</Badge> : <Badge tone="accent">Présence</Badge>}
                <div className="history-meta">{certificateMeta(row)}</div>
                <HistoryRowActions
                  openLabel="Ouvrir le certificat"
                  openIcon={<FileBadge size={15} />}
                  busy={busyId === row.id}
                  onOpen={() => navigate({ page: "certificate", id: row.id })}
                  onPrint={() => void printOne(row)}
                  onDuplicate={() => void duplicate(row)}
                  onDelete={() => void remove(row)}
                />
              </div>
            )}
          />
          <ShowMoreRows next={next} label={nextCertificatesLabel} onClick={showMore} />
        </>
      )}
    </section>
  );
}
