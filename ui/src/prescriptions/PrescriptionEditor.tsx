// Composes, saves and prints one prescription, with the printed sheet drawn
// live beside the form. A save keeps the editor on its page: it takes the
// returned id and number, so the next save replaces the same prescription.
import { useState } from "react";
import { ArrowLeft, Check, FileText, Info, Plus, Save } from "lucide-react";
import { api } from "../api/api";
import type { Medication, Patient, PrescriptionDetail } from "../api/types";
import { useApp } from "../app/AppContext";
import { useUnsavedChanges } from "../app/leaveGuard";
import { PrescriptionSheet } from "../documents/PrescriptionSheet";
import { EditorHead } from "../documents/EditorHead";
import { paperOf } from "../documents/sheetText";
import { useChangesSinceSave } from "../documents/useChangesSinceSave";
import { useDocumentEditor } from "../documents/useDocumentEditor";
import { fullName, nameWithAge, todayIso } from "../lib/format";
import { useDateGuard } from "../lib/useDateGuard";
import { PatientFormModal } from "../patients/PatientFormModal";
import { MedicationPicker } from "../pickers/MedicationPicker";
import { PatientPicker } from "../pickers/PatientPicker";
import { PreviewCanvas } from "../pickers/PreviewCanvas";
import { Alert, Badge, Button, DateField, Field, Input, PrescriptionStatusBadge, Spinner, Textarea } from "../ui";
import { EditorItemPanel } from "./EditorItemPanel";
import {
  applyChip,
  buildPrescriptionInput,
  buildPreviewDetail,
  itemFromFreeText,
  itemFromMedication,
  moveItem,
  namedItems,
  prescriptionSignature,
  saveCheck,
  toEditorItem,
  type EditorItem,
  type EditorItemField,
  type SaveMode,
} from "./editorModel";

export interface PrescriptionEditorProps {
  id?: number;
  initialPatientId?: number;
}

export function PrescriptionEditor({ id, initialPatientId }: PrescriptionEditorProps) {
  const { navigate, profile, toast } = useApp();
  const [currentId, setCurrentId] = useState<number | null>(id ?? null);
  const [number, setNumber] = useState("");
  const [patient, setPatient] = useState<Patient | null>(null);
  const [date, setDate] = useState(todayIso);
  const [diagnosis, setDiagnosis] = useState("");
  const [notes, setNotes] = useState("");
  const [status, setStatus] = useState("final");
  const [items, setItems] = useState<EditorItem[]>([]);
  const dates = useDateGuard();
  const editor = useDocumentEditor<PrescriptionDetail, SaveMode>({
    id,
    initialPatientId,
    load: api.getPrescription,
    onLoad: (detail) => {
      setCurrentId(detail.prescription.id);
      setNumber(detail.prescription.number);
      setPatient(detail.patient);
      setDate(detail.prescription.date);
      setDiagnosis(detail.prescription.diagnosis ?? "");
      setNotes(detail.prescription.notes ?? "");
      setStatus(detail.prescription.status);
      setItems(detail.items.map(toEditorItem));
      changes.settle();
    },
    onPatient: (given) => {
      setPatient(given);
      // The patient the editor was opened for is part of the blank document.
      if (!changes.changed) changes.settle();
    },
  });
  const { stored, saving, patientDialog, setPatientDialog } = editor;
  const fields = { id: currentId, number, patient, date, diagnosis, notes, status, items };
  const changes = useChangesSinceSave(prescriptionSignature(fields));
  useUnsavedChanges(changes.changed);

  if (editor.waiting) {
    // Until the copy is made the form stays away, so that its empty patient search never runs.
    if (stored.loading || stored.data) return <Spinner label="Chargement de l'ordonnance…" />;
    return (
      <>
        <BackLink onBack={() => navigate({ page: "prescriptions" })} />
        <Alert tone="danger" title="Ordonnance indisponible">
          {stored.error || "Cette ordonnance est introuvable."}
        </Alert>
      </>
    );
  }

  const named = namedItems(items);
  const preview = buildPreviewDetail(fields, todayIso());
  const paper = paperOf(profile.paperSize);

  const addItem = (item: EditorItem) => setItems((list) => [...list, item]);
  const changeItem = (key: string, field: EditorItemField, value: string) =>
    setItems((list) => list.map((item) => (item.key === key ? { ...item, [field]: value } : item)));
  const chipItem = (key: string, chip: string) =>
    setItems((list) => list.map((item) => (item.key === key ? { ...item, posology: applyChip(item.posology, chip) } : item)));
  const moveLine = (key: string, offset: -1 | 1) => setItems((list) => moveItem(list, key, offset));
  const removeLine = (key: string) => setItems((list) => list.filter((item) => item.key !== key));

  const save = (mode: SaveMode) => {
    const sent = prescriptionSignature(fields);
    // A half-typed date empties the field's value: said as such rather than as a missing date.
    return editor.save(mode, dates.incomplete() ?? saveCheck(mode, patient, date, items), {
      write: () => api.savePrescription(buildPrescriptionInput(fields, mode, profile)),
      saved: (detail) => {
        changes.storedAs(sent);
        setCurrentId(detail.prescription.id);
        setNumber(detail.prescription.number);
        setStatus(detail.prescription.status);
        // Lines edited while the save ran are newer than the answer: they stay.
        setItems((current) => (current === items ? detail.items.map(toEditorItem) : current));
        const saved = detail.prescription.number;
        return mode === "draft" ? `Brouillon ${saved} enregistré.` : `Ordonnance ${saved} enregistrée.`;
      },
      job: (detail) => ({ type: "prescription", detail, profile }),
    });
  };

  const patientLine = patient ? nameWithAge(patient) : "Aucun patient sélectionné";

  return (
    <>
      <BackLink onBack={() => navigate({ page: "prescriptions" })} />
      <EditorHead
        eyebrow={currentId !== null ? "Modifier une ordonnance" : "Nouvelle ordonnance"}
        title={number || "Composer l'ordonnance"}
        badge={<PrescriptionStatusBadge status={status} />}
        patientLine={patientLine}
        printDisabled={!patient || named.length === 0 || saving !== null}
        printing={saving === "print"}
        onPrint={() => void save("print")}
      >
        {currentId === null || status === "draft" ? (
          <Button
            type="button"
            variant="ghost"
            icon={<Save size={16} />}
            disabled={saving !== null}
            loading={saving === "draft"}
            onClick={() => void save("draft")}
          >
            Brouillon
          </Button>
        ) : null}
        <Button type="button" icon={<Check size={16} />} disabled={saving !== null} loading={saving === "save"} onClick={() => void save("save")}>
          {status === "draft" ? "Finaliser l'ordonnance" : "Enregistrer"}
        </Button>
      </EditorHead>
      {!profile.doctorName ? (
        <div className="editor-profile-alert">
          <Alert
            tone="info"
            title="Complétez votre profil praticien"
            action={
              <Button type="button" variant="secondary" size="sm" onClick={() => navigate({ page: "settings" })}>
                Paramètres
              </Button>
            }
          >
            Votre nom et votre spécialité apparaîtront sur l'ordonnance imprimée.
          </Alert>
        </div>
      ) : null}
      <div className="editor-grid">
        <div className="editor-form">
          <section className="card">
            <div className="card-head compact">
              <div>
                <h2>Patient</h2>
                <p>Associez l'ordonnance à un patient enregistré.</p>
              </div>
              <Button type="button" variant="secondary" size="sm" icon={<Plus size={15} />} onClick={() => setPatientDialog(true)}>
                Nouveau patient
              </Button>
            </div>
            {/* Sized for a chosen patient with allergies, so that choosing one moves nothing below. */}
            <div className="patient-slot patient-slot-with-notice">
              <PatientPicker patient={patient} onSelect={setPatient} onClear={() => setPatient(null)} onCreate={() => setPatientDialog(true)} />
              {patient?.allergies ? (
                <div className="patient-allergy-inline">
                  <Info size={15} />
                  <span>Allergies signalées : {patient.allergies}</span>
                </div>
              ) : null}
            </div>
          </section>

          <section className="card">
            <div className="card-head compact">
              <div>
                <h2>Détails de l'ordonnance</h2>
                <p>Date, diagnostic et conseils au patient.</p>
              </div>
            </div>
            <div className="form-grid">
              <Field label="Date de l'ordonnance" required>
                <DateField ref={dates.field("Date de l'ordonnance")} value={date} onChange={setDate} />
              </Field>
              <Field label="Diagnostic / motif">
                <Input
                  type="text"
                  value={diagnosis}
                  placeholder="Angine bactérienne, lombalgie…"
                  onChange={(event) => setDiagnosis(event.target.value)}
                />
              </Field>
              <Field label="Conseils et remarques" className="span-2">
                <Textarea
                  rows={3}
                  value={notes}
                  placeholder="À prendre pendant les repas, boire beaucoup d'eau…"
                  onChange={(event) => setNotes(event.target.value)}
                />
              </Field>
            </div>
            {profile.defaultInstructions ? (
              // Its place stays once the notes are written, so that the cards below do not move.
              <div className="use-default-slot">
                {notes === "" ? (
                  <button type="button" className="use-default-hint" onClick={() => setNotes(profile.defaultInstructions)}>
                    Insérer mes conseils par défaut
                  </button>
                ) : null}
              </div>
            ) : null}
          </section>

          <section className="card medications-card">
            <div className="card-head compact">
              <div>
                <h2>Médicaments</h2>
                <p>Recherchez dans la base officielle ou ajoutez un médicament libre.</p>
              </div>
              <span className="count-pill">{named.length} ligne(s)</span>
            </div>
            <MedicationPicker
              autoFocus={false}
              onSelect={(medication: Medication) => addItem(itemFromMedication(medication))}
              onFreeText={(text) => addItem(itemFromFreeText(text))}
            />
            {items.length === 0 ? (
              <div className="medications-empty">
                <span className="medications-empty-icon">
                  <FileText size={20} />
                </span>
                <strong>Aucun médicament pour le moment</strong>
                <p>Utilisez la recherche ci-dessus pour composer l'ordonnance.</p>
              </div>
            ) : (
              <div className="editor-items">
                {items.map((item, index) => (
                  <EditorItemPanel
                    key={item.key}
                    item={item}
                    index={index}
                    count={items.length}
                    onChange={changeItem}
                    onChip={chipItem}
                    onMove={moveLine}
                    onRemove={removeLine}
                  />
                ))}
              </div>
            )}
          </section>
        </div>

        <aside className="editor-preview">
          <div className="preview-card">
            <div className="preview-head">
              <span>Aperçu de l'ordonnance</span>
              <span className="preview-format">
                <Badge tone="accent">{paper}</Badge>
              </span>
            </div>
            <PreviewCanvas paperSize={profile.paperSize}>
              <PrescriptionSheet detail={preview} profile={profile} />
            </PreviewCanvas>
          </div>
          <p className="preview-note">
            L'aperçu se met à jour en direct. L'impression utilise le format {paper} défini dans les paramètres.
          </p>
        </aside>
      </div>
      {patientDialog ? (
        <PatientFormModal
          onClose={() => setPatientDialog(false)}
          onSaved={(saved) => {
            setPatientDialog(false);
            setPatient(saved);
            toast.success(`${fullName(saved)} sélectionné pour l'ordonnance.`);
          }}
        />
      ) : null}
    </>
  );
}

function BackLink({ onBack }: { onBack: () => void }) {
  return (
    <button type="button" className="back-link" onClick={onBack}>
      <ArrowLeft size={15} /> Retour aux ordonnances
    </button>
  );
}
