// One patient's record: the header with its badges and actions, the allergy
// warning, the information card and the two histories. It reloads when the
// id or the page-wide refresh counter changes and after its own changes.
import { useCallback, useState } from "react";
import { ArrowLeft, FileBadge, FilePlusCorner, Pencil, TriangleAlert } from "lucide-react";
import { api } from "../api/api";
import { useApp } from "../app/AppContext";
import { ageLabel, fullName, initialsOf, sexLabel } from "../lib/format";
import { useAsync } from "../lib/useAsync";
import { Alert, Avatar, Badge, Button, Spinner } from "../ui";
import { CertificateHistory } from "./CertificateHistory";
import { PatientFormModal } from "./PatientFormModal";
import { PatientInfoCard } from "./PatientInfoCard";
import { PrescriptionHistory } from "./PrescriptionHistory";
import { countOf } from "./patientText";

export function PatientDetailPage({ id }: { id: number }) {
  const { navigate, refresh, refreshKey } = useApp();
  const [editing, setEditing] = useState(false);
  const record = useAsync(() => api.getPatient(id), [id, refreshKey]);
  const { reload } = record;
  const onChanged = useCallback(() => {
    reload();
    refresh();
  }, [reload, refresh]);

  // The record of another patient, kept from before a change of id, is not shown.
  const detail = record.data && record.data.patient.id === id ? record.data : null;

  const backLink = (
    <button type="button" className="back-link" onClick={() => navigate({ page: "patients" })}>
      <ArrowLeft size={16} /> Retour aux patients
    </button>
  );

  if (!record.error && !detail && record.loading) {
    return <Spinner label="Chargement de la fiche patient…" />;
  }
  if (record.error || !detail) {
    return (
      <>
        {backLink}
        <Alert tone="danger" title="Fiche patient indisponible">
          {record.error ?? "Patient introuvable."}
        </Alert>
      </>
    );
  }

  const { patient, prescriptions, certificates } = detail;
  const hasAllergies = Boolean(patient.allergies);

  return (
    <>
      {backLink}
      <header className={`patient-hero${hasAllergies ? " patient-hero-alert" : ""}`}>
        <div className="patient-hero-main">
          <Avatar initials={initialsOf(patient)} tone={patient.id} size="lg" />
          <div>
            <h1>{fullName(patient)}</h1>
            <div className="patient-badges">
              <Badge tone="neutral">{sexLabel(patient.sex)}</Badge>
              <Badge tone="neutral">{ageLabel(patient.birthDate)}</Badge>
              {patient.insurance ? <Badge tone="info">{patient.insurance}</Badge> : null}
              {prescriptions.length > 0 ? <Badge tone="accent">{countOf(prescriptions.length, "ordonnance")}</Badge> : null}
              {certificates.length > 0 ? <Badge tone="warning">{countOf(certificates.length, "certificat")}</Badge> : null}
            </div>
          </div>
        </div>
        <div className="patient-hero-actions">
          <Button type="button" variant="secondary" icon={<Pencil size={16} />} onClick={() => setEditing(true)}>
            Modifier la fiche
          </Button>
          <Button
            type="button"
            variant="secondary"
            icon={<FileBadge size={16} />}
            onClick={() => navigate({ page: "certificate", patientId: patient.id })}
          >
            Nouveau certificat
          </Button>
          <Button
            type="button"
            icon={<FilePlusCorner size={16} />}
            onClick={() => navigate({ page: "editor", patientId: patient.id })}
          >
            Nouvelle ordonnance
          </Button>
        </div>
      </header>
      {hasAllergies ? (
        <Alert tone="warning" title="Allergies et contre-indications">
          {patient.allergies}
        </Alert>
      ) : null}
      <div className="patient-detail-grid">
        <PatientInfoCard patient={patient} />
        <div className="patient-history-column">
          <PrescriptionHistory key={`p${patient.id}`} patientId={patient.id} prescriptions={prescriptions} onChanged={onChanged} />
          <CertificateHistory key={`c${patient.id}`} patientId={patient.id} certificates={certificates} onChanged={onChanged} />
        </div>
      </div>
      {editing ? (
        <PatientFormModal
          patient={patient}
          onClose={() => setEditing(false)}
          onSaved={() => {
            setEditing(false);
            onChanged();
          }}
        />
      ) : null}
      {hasAllergies ? (
        <p className="allergy-reminder">
          <TriangleAlert size={14} />
          Vérifiez les allergies avant chaque prescription.
        </p>
      ) : null}
    </>
  );
}
