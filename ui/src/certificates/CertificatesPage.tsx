// The certificates list: a debounced search and a kind filter over every
// certificate, paged by 15, newest first as the host orders them. Rows open
// the editor; their actions print, duplicate or delete.
import { useState, type ReactNode } from "react";
import { FileBadge, FilePlusCorner, Search } from "lucide-react";
import { api } from "../api/api";
import type { CertificateSummary } from "../api/types";
import { useApp } from "../app/AppContext";
import { formatDateShort } from "../lib/format";
import { usePagedList } from "../lib/usePagedList";
import { useRowAction } from "../lib/useRowAction";
import { useCertificatePrint } from "./useCertificatePrint";
import { Button, EmptyState, LoadFailedAlert, PageHeader, Pagination, SearchField, Spinner } from "../ui";
import { CertificateRow } from "./CertificateRow";
import { CERTIFICATES_PAGE_SIZE } from "./certificateModel";

const KIND_FILTERS: ReadonlyArray<{ value: string; label: string }> = [
  { value: "", label: "Tous" },
  { value: "presence", label: "Présence" },
  { value: "repos", label: "Repos" },
];

export function CertificatesPage() {
  const { navigate, toast, confirm, refresh, refreshKey } = useApp();
  const [kind, setKind] = useState("");
  const { busyId, run } = useRowAction();
  const printCertificate = useCertificatePrint();

  const { search, setSearch, query, page, setPage, list, items, total, firstLoad, failed } = usePagedList({
    pageSize: CERTIFICATES_PAGE_SIZE,
    filters: [kind],
    load: (query, limit, offset) => api.listCertificates({ query, kind, limit, offset }),
    deps: [refreshKey],
    keepWithinTotal: true,
  });
  const filtered = query !== "" || kind !== "";

  const newCertificate = () => navigate({ page: "certificate" });
  const open = (row: CertificateSummary) => navigate({ page: "certificate", id: row.id });

  const printOne = (row: CertificateSummary) => run(row.id, () => printCertificate(row.id));

  const duplicate = (row: CertificateSummary) =>
    run(row.id, async () => {
      const copy = await api.duplicateCertificate(row.id);
      toast.success(`Certificat dupliqué : ${copy.certificate.number}`);
      list.reload();
      refresh();
      navigate({ page: "certificate", id: copy.certificate.id });
    });

  const remove = (row: CertificateSummary) =>
    run(row.id, async () => {
      const confirmed = await confirm({
        title: `Supprimer le certificat ${row.number} ?`,
        description: `Le certificat de ${row.patientName} du ${formatDateShort(row.date)} sera définitivement supprimé.`,
        confirmLabel: "Supprimer",
        danger: true,
      });
      if (!confirmed) return;
      await api.deleteCertificate(row.id);
      toast.success("Certificat supprimé.");
      list.reload();
      refresh();
    });

  const resetFilters = () => {
    setSearch("");
    setKind("");
  };

  let content: ReactNode;
  if (firstLoad) {
    content = <Spinner label="Chargement des certificats…" />;
  } else if (items.length === 0) {
    content = filtered ? (
      <EmptyState
        icon={<Search size={24} />}
        title="Aucun certificat ne correspond"
        description="Modifiez votre recherche ou changez de filtre pour retrouver un certificat."
        action={
          <Button type="button" size="sm" variant="secondary" onClick={resetFilters}>
            Réinitialiser les filtres
          </Button>
        }
      />
    ) : (
      <EmptyState
        icon={<FileBadge size={24} />}
        title="Aucun certificat enregistré"
        description="Rédigez votre premier certificat de présence ou de repos."
        action={
          <Button type="button" size="sm" icon={<FilePlusCorner size={15} />} onClick={newCertificate}>
            Créer un certificat
          </Button>
        }
      />
    );
  } else {
    content = (
      <table className="data-table certificates-table">
        <thead>
          <tr>
            <th>Numéro</th>
            <th>Patient</th>
            <th>Type</th>
            <th>Date</th>
            <th>Période</th>
            <th className="th-actions">Actions</th>
          </tr>
        </thead>
        <tbody>
          {items.map((row) => (
            <CertificateRow
              key={row.id}
              row={row}
              busy={busyId === row.id}
              onOpen={open}
              onPrint={(r) => void printOne(r)}
              onDuplicate={(r) => void duplicate(r)}
              onDelete={(r) => void remove(r)}
            />
          ))}
        </tbody>
      </table>
    );
  }

  return (
    <>
      <PageHeader
        eyebrow="Certificats médicaux"
        title="Certificats de présence et de repos"
        subtitle="Rédigez, enregistrez et imprimez les certificats remis à vos patients."
        actions={
          <Button type="button" icon={<FilePlusCorner size={17} />} onClick={newCertificate}>
            Nouveau certificat
          </Button>
        }
      />
      <div className="list-toolbar">
        <SearchField
          className="grow"
          value={search}
          onChange={setSearch}
          label="Rechercher un certificat"
          placeholder="Rechercher par numéro, patient, téléphone ou motif…"
        />
        <div className="segmented" role="tablist" aria-label="Filtrer par type de certificat">
          {KIND_FILTERS.map((filter) => (
            <button
              key={filter.value}
              type="button"
              role="tab"
              aria-selected={kind === filter.value}
              className={kind === filter.value ? "segmented-active" : undefined}
              onClick={() => setKind(filter.value)}
            >
              {filter.label}
            </button>
          ))}
        </div>
      </div>
      {list.error ? <LoadFailedAlert title="Impossible de charger les certificats" message={list.error} onRetry={list.reload} /> : null}
      {failed ? null : <div className="card table-card">{content}</div>}
      {!failed && items.length > 0 ? (
        <Pagination page={page} pageSize={CERTIFICATES_PAGE_SIZE} total={total} onChange={setPage} />
      ) : null}
    </>
  );
}
