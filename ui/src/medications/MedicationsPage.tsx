// The medication catalogue: a debounced search narrowed by category, paged
// by 30. Official rows are read-only; rows added by hand can be edited and
// deleted.
import { useState, type ReactNode } from "react";
import { Database, Pencil, Pill, Plus, Search, Trash2 } from "lucide-react";
import { api } from "../api/api";
import { errorMessage } from "../api/errors";
import type { Medication } from "../api/types";
import { useApp } from "../app/AppContext";
import { formatPrice } from "../lib/format";
import { usePagedList } from "../lib/usePagedList";
import { Badge, Button, EmptyState, IconButton, LoadFailedAlert, PageHeader, Pagination, SearchField, Select, Spinner } from "../ui";
import { MEDICATIONS_PAGE_SIZE, referencesLabel, resultsFootnote } from "./medicationForm";
import { MedicationFormModal } from "./MedicationFormModal";

type FormTarget = null | "create" | Medication;

function ApBadge({ ap }: { ap: string }) {
  if (!ap) return <>—</>;
  return ap === "O" ? <Badge tone="warning">Oui</Badge> : <Badge tone="neutral">Non</Badge>;
}

export function MedicationsPage() {
  const { toast, confirm, refresh, refreshKey } = useApp();
  const [category, setCategory] = useState("");
  const [formTarget, setFormTarget] = useState<FormTarget>(null);
  const [deletingId, setDeletingId] = useState<number | null>(null);

  // A page emptied by deletions keeps its index: the empty state's reset is
  // the way back from it.
  const { search, setSearch, query, page, setPage, list, items, total, firstLoad, failed } = usePagedList({
    pageSize: MEDICATIONS_PAGE_SIZE,
    filters: [category],
    load: (query, limit, offset) => api.listMedications({ query, category, limit, offset }),
    deps: [refreshKey],
  });
  const filtered = query !== "" || category !== "";

  async function deleteMedication(medication: Medication) {
    const confirmed = await confirm({
      title: `Supprimer ${medication.name} ?`,
      description: "Ce médicament ajouté manuellement sera retiré de votre base locale.",
      confirmLabel: "Supprimer",
      danger: true,
    });
    if (!confirmed) return;
    setDeletingId(medication.id);
    try {
      await api.deleteMedication(medication.id);
      toast.success("Médicament supprimé.");
      list.reload();
      refresh();
    } catch (failure) {
      toast.error(errorMessage(failure));
    } finally {
      setDeletingId(null);
    }
  }

  let content: ReactNode;
  if (firstLoad) {
    content = <Spinner label="Chargement de la base…" />;
  } else if (items.length === 0) {
    content = (
      <EmptyState
        icon={<Search size={22} />}
        title="Aucun médicament trouvé"
        description="Essayez un autre nom, une autre DCI ou un autre code."
        action={
          <Button
            type="button"
            size="sm"
            variant="secondary"
            onClick={() => {
              setSearch("");
              setCategory("");
              // Also the way back from a page emptied by deletions, which
              // keeps its index and may have no pager left to leave it.
              setPage(0);
            }}
          >
            Réinitialiser la recherche
          </Button>
        }
      />
    );
  } else {
    content = (
      <table className="data-table medications-table">
        <thead>
          <tr>
            <th>Médicament</th>
            <th>Code PCT</th>
            <th>Catégorie</th>
            <th>AP</th>
            <th className="th-right">Prix public</th>
            <th className="th-actions">Actions</th>
          </tr>
        </thead>
        <tbody>
          {items.map((medication) => (
            <tr key={medication.id}>
              <td>
                <div className="med-cell">
                  <span className="med-cell-icon">
                    <Pill size={16} />
                  </span>
                  <div>
                    <strong>{medication.name}</strong>
                    <small>
                      {medication.dci || "DCI non renseignée"}
                      {medication.isCustom ? <span className="custom-tag">Ajout manuel</span> : null}
                    </small>
                  </div>
                </div>
              </td>
              <td>{medication.code ? <span className="mono">{medication.code}</span> : "—"}</td>
              <td>
                {medication.category ? (
                  <span className={`cat-tag cat-${medication.category.toLowerCase()}`}>{medication.category}</span>
                ) : (
                  "—"
                )}
              </td>
              <td>
                <ApBadge ap={medication.ap} />
              </td>
              <td className="th-right price-cell" title={`Tarif de référence : ${formatPrice(medication.refPrice)}`}>
                {formatPrice(medication.price)}
              </td>
              <td className="td-actions">
                <div className="row-actions">
                  {medication.isCustom ? (
                    <>
                      <IconButton label="Modifier" onClick={() => setFormTarget(medication)}>
                        <Pencil size={15} />
                      </IconButton>
                      <IconButton
                        label="Supprimer"
                        variant="danger"
                        disabled={deletingId === medication.id}
                        onClick={() => void deleteMedication(medication)}
                      >
                        <Trash2 size={15} />
                      </IconButton>
                    </>
                  ) : (
                    <span className="official-tag">Base officielle</span>
                  )}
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
        eyebrow="Référentiel"
        title="Base de médicaments"
        subtitle="La liste officielle importée depuis votre fichier Excel, enrichie de vos ajouts."
        actions={
          <Button type="button" icon={<Plus size={17} />} onClick={() => setFormTarget("create")}>
            Ajouter un médicament
          </Button>
        }
      />
      <div className="med-banner">
        <span className="med-banner-icon">
          <Database size={19} />
        </span>
        <div>
          {failed ? null : <strong>{referencesLabel(total)}</strong>}
          <span>{"Recherchez par nom commercial, DCI ou code PCT. Les prix sont indicatifs et issus du fichier importé."}</span>
        </div>
      </div>
      <div className="list-toolbar">
        <SearchField
          className="grow"
          value={search}
          onChange={setSearch}
          label="Rechercher un médicament"
          placeholder="Rechercher un médicament, une DCI ou un code…"
        />
        <Select className="filter-select" aria-label="Catégorie" value={category} onChange={(event) => setCategory(event.target.value)}>
          <option value="">Toutes les catégories</option>
          <option value="E">Catégorie E</option>
          <option value="I">Catégorie I</option>
          <option value="V">Catégorie V</option>
        </Select>
      </div>
      {list.error ? <LoadFailedAlert title="Impossible de charger les médicaments" message={list.error} onRetry={list.reload} /> : null}
      {failed ? null : (
        <>
          <div className="card table-card">{content}</div>
          <Pagination page={page} pageSize={MEDICATIONS_PAGE_SIZE} total={total} onChange={setPage} />
          {filtered && total > 0 ? <p className="list-footnote">{resultsFootnote(total)}</p> : null}
        </>
      )}
      {formTarget !== null ? (
        <MedicationFormModal
          medication={formTarget === "create" ? null : formTarget}
          onClose={() => setFormTarget(null)}
          onSaved={() => {
            setFormTarget(null);
            list.reload();
          }}
        />
      ) : null}
    </>
  );
}
