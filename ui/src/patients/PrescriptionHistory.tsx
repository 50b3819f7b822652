// The patient's prescriptions, newest first as the host orders them, with
// open, print, duplicate and delete.
import { FilePlusCorner, FileText, Plus } from "lucide-react";
import { api } from "../api/api";
import type { PrescriptionSummary } from "../api/types";
import { useApp } from "../app/AppContext";
import { formatDateLong } from "../lib/format";
import { useRowAction } from "../lib/useRowAction";
import { Button, EmptyState, PrescriptionStatusBadge } from "../ui";
import { prescriptionMeta } from "./patientText";
import { HistoryRowActions } from "./HistoryRowActions";
import { HistoryList, ShowMoreRows, useShownRows } from "./shownRows";

export interface PrescriptionHistoryProps {
  patientId: number;
  prescriptions: PrescriptionSummary[];
  /** Reloads the record and the page-wide counters after a change. */
  onChanged: () => void;
}

/** "Afficher les 20 suivantes", or "Afficher la suivante" for the last one. */
export function nextPrescriptionsLabel(next: number): string {
  return next === 1 ? "Afficher la suivante" : `Afficher les ${next} suivantes`;
}

export function PrescriptionHistory({ patientId, prescriptions, onChanged }: PrescriptionHistoryProps) {
  const { navigate, print, profile, toast, confirm } = useApp();
  const { busyId, run } = useRowAction();
  const { shown, next, showMore } = useShownRows(prescriptions);
  const newPrescription = () => navigate({ page: "editor", patientId });

  const printOne = (row: PrescriptionSummary) =>
    run(row.id, async () => {
      const detail = await api.getPrescription(row.id);
      print({ type: "prescription", detail, profile });
    });

  const duplicate = (row: PrescriptionSummary) =>
    run(row.id, async () => {
      const copy = await api.duplicatePrescription(row.id);
      toast.success(`Ordonnance dupliquée : ${copy.prescription.number}`);
      onChanged();
      navigate({ page: "editor", id: copy.prescription.id });
    });

  const remove = (row: PrescriptionSummary) =>
    run(row.id, async () => {
      const confirmed = await confirm({
        title: `Supprimer l'ordonnance ${row.number} ?`,
        description: `L'ordonnance du ${formatDateLong(row.date)} sera définitivement supprimée.`,
        confirmLabel: "Supprimer",
        danger: true,
      });
      if (!confirmed) return;
      await api.deletePrescription(row.id);
      toast.success("Ordonnance supprimée.");
      onChanged();
    });

  return (
    <section className="card history-card">
      <div className="card-head">
        <div>
          <h2>Historique des ordonnances</h2>
          <p>Toutes les prescriptions de ce patient.</p>
        </div>
        <Button type="button" size="sm" variant="ghost" icon={<Plus size={15} />} onClick={newPrescription}>
          Ajouter
        </Button>
      </div>
      {prescriptions.length === 0 ? (
        <EmptyState
          icon={<FileText size={22} />}
          title="Aucune ordonnance"
          description="Ce patient n'a pas encore d'ordonnance enregistrée."
          action={
            <Button type="button" size="sm" icon={<FilePlusCorner size={15} />} onClick={newPrescription}>
              Créer une ordonnance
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
                <div className="history-meta">{prescriptionMeta(row)}</div>
                <PrescriptionStatusBadge status={row.status} />
                <HistoryRowActions
                  openLabel="Ouvrir l'ordonnance"
                  openIcon={<FileText size={15} />}
                  busy={busyId === row.id}
                  onOpen={() => navigate({ page: "editor", id: row.id })}
                  onPrint={() => void printOne(row)}
                  onDuplicate={() => void duplicate(row)}
                  onDelete={() => void remove(row)}
                />
              </div>
            )}
          />
          <ShowMoreRows next={next} label={nextPrescriptionsLabel} onClick={showMore} />
        </>
      )}
    </section>
  );
}
