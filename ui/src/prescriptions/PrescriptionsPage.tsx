// All prescriptions of the practice: searched by number, patient or phone,
// filtered by status, fifteen to a page; each row opens, prints, duplicates
// or deletes its prescription.
import { useState } from "react";
import { Copy, FilePlusCorner, FileText, Printer, Search, Trash } from "lucide-react";
import { api } from "../api/api";
import type { PrescriptionSummary } from "../api/types";
import { useApp } from "../app/AppContext";
import { formatDateShort, initialsOf, nameParts } from "../lib/format";
import { usePagedList } from "../lib/usePagedList";
import { useRowAction } from "../lib/useRowAction";
import { Avatar, Button, EmptyState, IconButton, LoadFailedAlert, PageHeader, Pagination, PrescriptionStatusBadge, SearchField, Spinner } from "../ui";
import { PRESCRIPTIONS_PAGE_SIZE, itemCountLabel } from "./listText";

const STATUS_FILTERS = [
  { value: "", label: "Toutes" },
  { value: "final", label: "Finalisées" },
  { value: "draft", label: "Brouillons" },
] as const;

export function PrescriptionsPage() {
  const { navigate, profile, print, toast, confirm, refresh, refreshKey } = useApp();
  const [status, setStatus] = useState("");
  const { busyId, run } = useRowAction();

  const { search, setSearch, query, page, setPage, list, items: rows, total, firstLoad, failed } = usePagedList({
    pageSize: PRESCRIPTIONS_PAGE_SIZE,
    filters: [status],
    load: (query, limit, offset) => api.listPrescriptions({ query, status, limit, offset }),
    deps: [refreshKey],
    keepWithinTotal: true,
  });
  const filtered = query !== "" || status !== "";

  const open = (id: number) => navigate({ page: "editor", id });

  const printRow = (row: PrescriptionSummary) =>
    run(row.id, async () => {
      const detail = await api.getPrescription(row.id);
      print({ type: "prescription", detail, profile });
    });

  const duplicateRow = (row: PrescriptionSummary) =>
    run(row.id, async () => {
      const copy = await api.duplicatePrescription(row.id);
      toast.success(`Ordonnance dupliquée : ${copy.prescription.number}`);
      list.reload();
      refresh();
      navigate({ page: "editor", id: copy.prescription.id });
    });

  const deleteRow = (row: PrescriptionSummary) =>
    run(row.id, async () => {
      const confirmed = await confirm({
        title: `Supprimer l'ordonnance ${row.number} ?`,
        description: `L'ordonnance de ${row.patientName} du ${formatDateShort(row.date)} sera définitivement supprimée.`,
        confirmLabel: "Supprimer",
        danger: true,
      });
      if (!confirmed) return;
      await api.deletePrescription(row.id);
      toast.success("Ordonnance supprimée.");
      list.reload();
      refresh();
    });

  let content;
  if (firstLoad) {
    content = <Spinner label="Chargement des ordonnances…" />;
  } else if (rows.length === 0) {
    content = filtered ? (
      <EmptyState
        icon={<Search size={24} />}
        title="Aucune ordonnance ne correspond"
        description="Modifiez votre recherche ou changez de filtre pour retrouver une ordonnance."
        action={
          <Button
            type="button"
            variant="secondary"
            size="sm"
            onClick={() => {
              setSearch("");
              setStatus("");
            }}
          >
            Réinitialiser les filtres
          </Button>
        }
      />
    ) : (
      <EmptyState
        icon={<FileText size={24} />}
        title="Aucune ordonnance enregistrée"
        description="Créez votre première ordonnance pour commencer."
        action={
          <Button type="button" size="sm" icon={<FilePlusCorner size={15} />} onClick={() => navigate({ page: "editor" })}>
            Créer une ordonnance
          </Button>
        }
      />
    );
  } else {
    content = (
      <table className="data-table prescriptions-table">
        <thead>
          <tr>
            <th>Numéro</th>
            <th>Patient</th>
            <th>Date</th>
            <th>Médicaments</th>
            <th>Statut</th>
            <th className="th-actions">Actions</th>
          </tr>
        </thead>
        <tbody>
          {rows.map((row) => (
            <tr
              key={row.id}
              className="clickable-row"
              tabIndex={0}
              aria-label={`Ouvrir l'ordonnance ${row.number}`}
              onClick={() => open(row.id)}
              onKeyDown={(event) => {
                if (event.key === "Enter" && event.target === event.currentTarget) open(row.id);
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
                    <small>{row.diagnosis || "Sans diagnostic renseigné"}</small>
                  </div>
                </div>
              </td>
              <td>{formatDateShort(row.date)}</td>
              <td>
                <span className="count-pill">{itemCountLabel(row.itemCount)}</span>
              </td>
              <td>
                <PrescriptionStatusBadge status={row.status} />
              </td>
              <td className="td-actions" onClick={(event) => event.stopPropagation()}>
                <div className="row-actions">
                  <IconButton label="Ouvrir" size="sm" onClick={() => open(row.id)}>
                    <FileText size={15} />
                  </IconButton>
                  <IconButton label="Imprimer" size="sm" disabled={busyId === row.id} onClick={() => void printRow(row)}>
                    <Printer size={15} />
                  </IconButton>
                  <IconButton label="Dupliquer" size="sm" disabled={busyId === row.id} onClick={() => void duplicateRow(row)}>
                    <Copy size={15} />
                  </IconButton>
                  <IconButton label="Supprimer" size="sm" variant="danger" disabled={busyId === row.id} onClick={() => void deleteRow(row)}>
                    <Trash size={15} />
                  </IconButton>
                </div>
              </td>
            </tr>
          ))}
        </tbody>
      </table>
    );
  }

  return (
    <>
      <PageHeader
        eyebrow="Ordonnances"
        title="Toutes les ordonnances"
        subtitle="Recherchez, modifiez, dupliquez ou imprimez les prescriptions de votre cabinet."
        actions={
          <Button type="button" icon={<FilePlusCorner size={16} />} onClick={() => navigate({ page: "editor" })}>
            Nouvelle ordonnance
          </Button>
        }
      />
      <div className="list-toolbar">
        <SearchField
          className="grow"
          value={search}
          onChange={setSearch}
          label="Rechercher une ordonnance"
          placeholder="Rechercher par numéro, patient ou téléphone…"
        />
        <div className="segmented" role="tablist" aria-label="Filtrer par statut">
          {STATUS_FILTERS.map((filter) => (
            <button
              key={filter.value}
              type="button"
              role="tab"
              aria-selected={status === filter.value}
              className={status === filter.value ? "segmented-active" : undefined}
              onClick={() => setStatus(filter.value)}
            >
              {filter.label}
            </button>
          ))}
        </div>
      </div>
      {list.error ? (
        <div className="list-alert">
          <LoadFailedAlert title="Impossible de charger les ordonnances" message={list.error} onRetry={list.reload} />
        </div>
      ) : null}
      {failed ? null : (
        <>
          <div className="card table-card">{content}</div>
          <Pagination page={page} pageSize={PRESCRIPTIONS_PAGE_SIZE} total={total} onChange={setPage} />
        </>
      )}
    </>
  );
}
