// The patients list: a debounced search over the whole base, paged by 50,
// recently seen patients first when no search is typed. Rows open the
// patient page; their actions start a prescription, edit or delete.
import { useState, type ReactNode } from "react";
import { CalendarPlus, ChevronRight, FilePlusCorner, Pencil, Plus, Trash2, Upload, UserRoundSearch, Users } from "lucide-react";
import { api } from "../api/api";
import { errorMessage } from "../api/errors";
import type { PatientListItem } from "../api/types";
import { useApp } from "../app/AppContext";
import { ageLabel, fullName, initialsOf, relativeVisit, sexLabel } from "../lib/format";
import { usePagedList } from "../lib/usePagedList";
import { SqlImportDialog } from "../patient_import/ImportDialog";
import { Avatar, Button, EmptyState, IconButton, LoadFailedAlert, PageHeader, Pagination, SearchField, Spinner } from "../ui";
import { PatientFormModal } from "./PatientFormModal";
import { PATIENTS_PAGE_SIZE, contactLine, patientCountLabel } from "./patientText";

type FormTarget = null | "create" | PatientListItem;

export function PatientsPage() {
  const { navigate, toast, confirm, refresh, refreshKey, route } = useApp();
  const [formTarget, setFormTarget] = useState<FormTarget>(() =>
    route.page === "patients" && route.create ? "create" : null,
  );
  const [deletingId, setDeletingId] = useState<number | null>(null);
  const [importOpen, setImportOpen] = useState(false);

  const { search, setSearch, query, page, setPage, list, items, total, firstLoad, failed } = usePagedList({
    pageSize: PATIENTS_PAGE_SIZE,
    load: (query, limit, offset) => api.listPatients({ query, limit, offset }),
    deps: [refreshKey],
    keepWithinTotal: true,
  });

  async function deletePatient(patient: PatientListItem) {
    const confirmed = await confirm({
      title: `Supprimer ${fullName(patient)} ?`,
      description:
        "La fiche patient sera définitivement supprimée. Les ordonnances et certificats existants doivent être supprimés au préalable.",
      confirmLabel: "Supprimer le patient",
      danger: true,
    });
    if (!confirmed) return;
    setDeletingId(patient.id);
    try {
      await api.deletePatient(patient.id);
      toast.success("Patient supprimé.");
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
    content = <Spinner label="Chargement des patients…" />;
  } else if (items.length === 0) {
    content =
      query !== "" ? (
        <EmptyState
          icon={<UserRoundSearch size={24} />}
          title="Aucun patient trouvé"
          description="Essayez un autre nom, un prénom ou un numéro de téléphone."
          action={
            <Button type="button" size="sm" variant="secondary" onClick={() => setSearch("")}>
              Effacer la recherche
            </Button>
          }
        />
      ) : (
        <EmptyState
          icon={<UserRoundSearch size={24} />}
          title="Aucun patient enregistré"
          description="Créez la première fiche patient pour commencer à prescrire."
          action={
            <Button type="button" size="sm" icon={<Plus size={15} />} onClick={() => setFormTarget("create")}>
              Créer un patient
            </Button>
          }
        />
      );
  } else {
    content = (
      <table className="data-table patients-table">
        <thead>
          <tr>
            <th>Patient</th>
            <th>Naissance</th>
            <th>Sexe</th>
            <th>Ordonnances</th>
            <th>Dernière visite</th>
            <th className="th-actions">Actions</th>
          </tr>
        </thead>
        <tbody>
          {items.map((patient) => (
            <tr
              key={patient.id}
              className="clickable-row"
              tabIndex={0}
              aria-label={`Ouvrir la fiche de ${fullName(patient)}`}
              onClick={() => navigate({ page: "patient", id: patient.id })}
              onKeyDown={(event) => {
                if (event.key === "Enter" && event.target === event.currentTarget) {
                  navigate({ page: "patient", id: patient.id });
                }
              }}
            >
              <td>
                <div className="person-cell">
                  <Avatar initials={initialsOf(patient)} tone={patient.id} size="sm" />
                  <div>
                    <strong>{fullName(patient)}</strong>
                    <small>{contactLine(patient)}</small>
                    {patient.clinicalRecord ? (
                      <small className="clinical-record">Fiche clinique : {patient.clinicalRecord}</small>
                    ) : null}
                  </div>
                </div>
              </td>
              <td>
                <div className="stacked-cell">
                  <span>{ageLabel(patient.birthDate)}</span>
                  <small>{patient.birthDate ? "Date renseignée" : "—"}</small>
                </div>
              </td>
              <td>{sexLabel(patient.sex)}</td>
              <td>
                <span className={`count-pill${patient.prescriptionCount === 0 ? " count-pill-muted" : ""}`}>
                  <CalendarPlus size={13} />
                  {patient.prescriptionCount}
                </span>
              </td>
              <td className="muted">{relativeVisit(patient.lastVisit)}</td>
              <td className="td-actions" onClick={(event) => event.stopPropagation()}>
                <div className="row-actions">
                  <IconButton
                    label="Créer une ordonnance"
                    onClick={() => navigate({ page: "editor", patientId: patient.id })}
                  >
                    <FilePlusCorner size={16} />
                  </IconButton>
                  <IconButton label="Modifier la fiche" onClick={() => setFormTarget(patient)}>
                    <Pencil size={15} />
                  </IconButton>
                  <IconButton
                    label="Supprimer le patient"
                    variant="danger"
                    disabled={deletingId === patient.id}
                    onClick={() => void deletePatient(patient)}
                  >
                    <Trash2 size={15} />
                  </IconButton>
                  <ChevronRight size={16} className="row-chevron" />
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
        eyebrow="Patients"
        title="Vos patients"
        subtitle="Retrouvez les fiches, l'historique des ordonnances et les informations médicales."
        actions={
          <>
            <Button type="button" variant="secondary" icon={<Upload size={16} />} onClick={() => setImportOpen(true)}>
              Importer un dump SQL
            </Button>
            <Button type="button" icon={<Plus size={17} />} onClick={() => setFormTarget("create")}>
              Nouveau patient
            </Button>
          </>
        }
      />
      <div className="list-toolbar">
        <SearchField
          className="grow"
          value={search}
          onChange={setSearch}
          label="Rechercher un patient"
          placeholder="Rechercher par nom, prénom, téléphone ou fiche clinique…"
        />
        {failed ? null : (
          <span className="list-count">{firstLoad ? "Chargement…" : patientCountLabel(total, query !== "")}</span>
        )}
      </div>
      {query === "" ? (
        <p className="list-hint">
          <Users size={14} />
          {
            "Les patients récemment consultés ou enregistrés sont affichés en premier. Utilisez la recherche pour retrouver une fiche dans toute la base."
          }
        </p>
      ) : null}
      {list.error ? <LoadFailedAlert title="Impossible de charger les patients" message={list.error} onRetry={list.reload} /> : null}
      {failed ? null : (
        <>
          <div className="card table-card">{content}</div>
          <Pagination page={page} pageSize={PATIENTS_PAGE_SIZE} total={total} onChange={setPage} />
        </>
      )}
      {!failed && items.length > 0 ? (
        <p className="list-footnote">
          <Users size={14} />
          Cliquez sur une ligne pour consulter la fiche complète et l'historique des ordonnances.
        </p>
      ) : null}
      {formTarget !== null ? (
        <PatientFormModal
          patient={formTarget === "create" ? null : formTarget}
          onClose={() => setFormTarget(null)}
          onSaved={(saved, isNew) => {
            setFormTarget(null);
            list.reload();
            refresh();
            if (isNew) navigate({ page: "patient", id: saved.id });
          }}
        />
      ) : null}
      {importOpen ? (
        <SqlImportDialog
          onClose={() => setImportOpen(false)}
          onImported={() => {
            list.reload();
            refresh();
          }}
        />
      ) : null}
    </>
  );
}
