// Writes, saves and prints one certificate of presence or of rest, with the
// printed sheet drawn live beside the form. A save keeps the editor on its
// page: it takes the returned id and number, so the next save updates the
// same certificate.
import { useState } from "react";
import { ArrowLeft, Check, FileBadge, Plus } from "lucide-react";
import { api } from "../api/api";
import type { CertificateDetail, Patient } from "../api/types";
import { useApp } from "../app/AppContext";
import { useUnsavedChanges } from "../app/leaveGuard";
import { CertificateSheet } from "../documents/CertificateSheet";
import { EditorHead } from "../documents/EditorHead";
import { paperOf } from "../documents/sheetText";
import { useChangesSinceSave } from "../documents/useChangesSinceSave";
import { useDocumentEditor } from "../documents/useDocumentEditor";
import { fullName, nameWithAge, todayIso } from "../lib/format";
import { useDateGuard } from "../lib/useDateGuard";
import { PatientFormModal } from "../patients/PatientFormModal";
import { PatientPicker } from "../pickers/PatientPicker";
import { PreviewCanvas } from "../pickers/PreviewCanvas";
import { Alert, Badge, Button, Spinner } from "../ui";
import { CertificateDetailsFields } from "./CertificateDetailsFields";
import { CertificateKindPicker } from "./CertificateKindPicker";
import {
  buildCertificateInput,
  buildPreviewDetail,
  canPrint,
  certificateSignature,
  fieldsDays,
  fieldsFromDetail,
  newCertificateFields,
  saveCheck,
  withQuickDuration,
  withStart,
  type CertificateFields,
  type SaveMode,
} from "./certificateModel";

export interface CertificateEditorProps {
  id?: number;
  initialPatientId?: number;
}

export function CertificateEditor({ id, initialPatientId }: CertificateEditorProps) {
  const { navigate, profile, toast } = useApp();
  const [fields, setFields] = useState<CertificateFields>(() => ({ ...newCertificateFields(todayIso()), id: id ?? null }));
  const editor = useDocumentEditor<CertificateDetail, SaveMode>({
    id,
    initialPatientId,
    load: api.getCertificate,
    onLoad: (detail) => {
      setFields(fieldsFromDetail(detail, detail.patient));
      changes.settle();
    },
    onPatient: (patient) => {
      setFields((current) => ({ ...current, patient }));
      // The patient the editor was opened for is part of the blank document.
      if (!changes.changed) changes.settle();
    },
  });
  const { stored, saving, patientDialog, setPatientDialog } = editor;
  const changes = useChangesSinceSave(certificateSignature(fields));
  useUnsavedChanges(changes.changed);
  const dates = useDateGuard();

  const back = () => navigate({ page: "certificates" });

  if (editor.waiting) {
    // Until the copy is made the form stays away, so that its empty patient search never runs.
    if (stored.loading || stored.data) return <Spinner label="Chargement du certificat…" />;
    return (
      <>
        <BackLink onBack={back} />
        <Alert tone="danger" title="Certificat indisponible">
          {stored.error || "Ce certificat est introuvable."}
        </Alert>
      </>
    );
  }

  const today = todayIso();
  const days = fieldsDays(fields);
  const rest = fields.kind === "repos";
  const preview = buildPreviewDetail(fields, today);
  const paper = paperOf(profile.paperSize);
  const change = (patch: Partial<CertificateFields>) => setFields((current) => ({ ...current, ...patch }));
  const setPatient = (patient: Patient | null) => change({ patient });

  const save = (mode: SaveMode) => {
    const sent = certificateSignature(fields);
    // A half-typed date empties the field's value: said as such rather than as a missing date.
    return editor.save(mode, dates.incomplete() ?? saveCheck(fields), {
      write: () => api.saveCertificate(buildCertificateInput(fields, profile)),
      saved: (detail) => {
        changes.storedAs(sent);
        // What was typed while the save ran is newer than the answer: it stays,
        // with the stored id and number.
        setFields((current) =>
          current === fields
            ? fieldsFromDetail(detail, current.patient)
            : { ...current, id: detail.certificate.id, number: detail.certificate.number },
        );
        return `Certificat ${detail.certificate.number} enregistré.`;
      },
      job: (detail) => ({ type: "certificate", detail, profile }),
    });
  };

  const patient = fields.patient;
  const patientLine = patient ? nameWithAge(patient) : "Aucun patient sélectionné";

  return (
    <>
      <BackLink onBack={back} />
      <EditorHead
        eyebrow={fields.id !== null ? "Modifier un certificat" : "Nouveau certificat"}
        title={fields.number || "Rédiger le certificat"}
        badge={rest ? <Badge tone="warning">Certificat de repos</Badge> : <Badge tone="accent">Certificat de présence</Badge>}
        patientLine={patientLine}
        printDisabled={!canPrint(fields, saving)}
        printing={saving === "print"}
        onPrint={() => void save("print")}
      >
        <Button type="button" icon={<Check size={16} />} disabled={saving !== null} loading={saving === "save"} onClick={() => void save("save")}>
          Enregistrer
        </Button>
      </EditorHead>
      {!profile.doctorName ? (
        <Alert
          tone="info"
          title="Complétez votre profil praticien"
          action={
            <Button type="button" variant="secondary" size="sm" onClick={() => navigate({ page: "settings" })}>
              Paramètres
            </Button>
          }
        >
          Votre nom et votre spécialité apparaîtront sur le certificat imprimé.
        </Alert>
      ) : null}
      <div className="editor-grid">
        <div className="editor-form">
          <section className="card">
            <div className="card-head compact">
              <div>
                <h2>Patient</h2>
                <p>Associez le certificat à un patient enregistré.</p>
              </div>
              <Button type="button" variant="secondary" size="sm" icon={<Plus size={15} />} onClick={() => setPatientDialog(true)}>
                Nouveau patient
              </Button>
            </div>
            {/* Sized for a chosen patient with allergies, so that choosing one moves nothing below. */}
            <div className="patient-slot">
              <PatientPicker patient={patient} onSelect={setPatient} onClear={() => setPatient(null)} onCreate={() => setPatientDialog(true)} />
            </div>
          </section>

          <section className="card">
            <div className="card-head compact">
              <div>
                <h2>Type de certificat</h2>
                <p>Choisissez le document à remettre au patient.</p>
              </div>
            </div>
            <CertificateKindPicker kind={fields.kind} onChange={(kind) => change({ kind })} />
          </section>

          <section className="card">
            <div className="card-head compact">
              <div>
                <h2>Détails du certificat</h2>
                <p>{rest ? "Période de repos, motif et recommandations." : "Date de la consultation, motif et observations."}</p>
              </div>
            </div>
            <CertificateDetailsFields
              fields={fields}
              dates={dates}
              days={days}
              onDate={(date) => change({ date })}
              onStart={(start) => setFields((current) => withStart(current, start))}
              onEnd={(endDate) => change({ endDate })}
              onQuickDuration={(n) => setFields((current) => withQuickDuration(current, n, todayIso()))}
              onReason={(reason) => change({ reason })}
              onNotes={(notes) => change({ notes })}
            />
          </section>
        </div>

        <aside className="editor-preview">
          <div className="preview-card">
            <div className="preview-head">
              <span>Aperçu du certificat</span>
              <span className="preview-format">
                <Badge tone="accent">{paper}</Badge>
              </span>
            </div>
            <PreviewCanvas paperSize={profile.paperSize}>
              <CertificateSheet detail={preview} profile={profile} />
            </PreviewCanvas>
          </div>
          <p className="preview-note">
            L'aperçu se met à jour en direct. Le document est imprimé au format {paper} défini dans les paramètres.
          </p>
        </aside>
      </div>
      {patientDialog ? (
        <PatientFormModal
          onClose={() => setPatientDialog(false)}
          onSaved={(saved) => {
            setPatient(saved);
            setPatientDialog(false);
            toast.success(`${fullName(saved)} sélectionné pour le certificat.`);
          }}
        />
      ) : null}
      <p className="cert-editor-footnote">
        <FileBadge size={14} />
        Le certificat est enregistré dans l'historique du patient et reste modifiable.
      </p>
    </>
  );
}

function BackLink({ onBack }: { onBack: () => void }) {
  return (
    <button type="button" className="back-link" onClick={onBack}>
      <ArrowLeft size={15} /> Retour aux certificats
    </button>
  );
}
