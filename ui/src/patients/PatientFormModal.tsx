// The one dialog that creates or edits a patient. It checks only that both
// names are filled and that the birth date field holds no half-typed date,
// hands the host's answer back to its opener and leaves every other check to
// the host. Enter in a one-line field saves, as its button does, except in
// the address, where it is as easily pressed to begin a new line as in the
// notes. Its opener unmounts it in onClose/onSaved.
import { useRef, useState, type KeyboardEvent } from "react";
import { Save, UserPlus } from "lucide-react";
import { api } from "../api/api";
import { errorMessage } from "../api/errors";
import type { Patient, PatientListItem } from "../api/types";
import { useApp } from "../app/AppContext";
import { useDateGuard } from "../lib/useDateGuard";
import { Button, DateField, Field, Input, Modal, Textarea } from "../ui";
import { formToPatientInput, patientFormError, patientToForm, type PatientFormKey, type PatientFormValues } from "./patientForm";

export interface PatientFormModalProps {
  patient?: Patient | PatientListItem | null;
  onClose: () => void;
  onSaved: (savedPatient: Patient, isNew: boolean) => void;
}

export function PatientFormModal({ patient, onClose, onSaved }: PatientFormModalProps) {
  const { toast } = useApp();
  const editing = Boolean(patient);
  const [values, setValues] = useState<PatientFormValues>(() => patientToForm(patient));
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const dates = useDateGuard();
  // A second Enter while the first save runs must not create the patient twice.
  const inFlight = useRef(false);

  const bind = (key: PatientFormKey) => ({
    value: values[key],
    onChange: (event: { target: { value: string } }) => {
      const text = event.target.value;
      setValues((current) => ({ ...current, [key]: text }));
    },
  });

  async function save() {
    if (inFlight.current) return;
    const refusal = patientFormError(values) ?? dates.incomplete();
    if (refusal) {
      setError(refusal);
      return;
    }
    inFlight.current = true;
    setSaving(true);
    setError(null);
    const input = formToPatientInput(values);
    try {
      if (patient) {
        const saved = await api.updatePatient(patient.id, input);
        toast.success("Fiche patient mise à jour.");
        onSaved(saved, false);
      } else {
        const saved = await api.createPatient(input);
        toast.success("Patient ajouté avec succès.");
        onSaved(saved, true);
      }
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      inFlight.current = false;
      setSaving(false);
    }
  }

  const saveOnEnter = (event: KeyboardEvent<HTMLDivElement>) => {
    const target = event.target;
    if (event.key !== "Enter" || event.shiftKey || event.ctrlKey || event.altKey || event.metaKey || event.nativeEvent.isComposing) return;
    if (!(target instanceof HTMLInputElement) || target.dataset.keepsEnter !== undefined) return;
    event.preventDefault();
    void save();
  };

  const footer = (
    <>
      <Button type="button" variant="secondary" onClick={onClose}>
        Annuler
      </Button>
      <Button
        type="button"
        loading={saving}
        icon={editing ? <Save size={16} /> : <UserPlus size={16} />}
        onClick={() => void save()}
      >
        {editing ? "Enregistrer les modifications" : "Créer le patient"}
      </Button>
    </>
  );

  return (
    <Modal
      size="lg"
      title={editing ? "Modifier la fiche patient" : "Nouveau patient"}
      description={
        editing
          ? "Mettez à jour les informations administratives et médicales du patient."
          : "Renseignez l'identité du patient. Seuls le prénom et le nom sont obligatoires."
      }
      onClose={onClose}
      footer={footer}
    >
      <div className="form-grid" onKeyDown={saveOnEnter}>
        <Field label="Prénom" required>
          <Input type="text" autoFocus spellCheck={false} placeholder="Amel" {...bind("firstName")} />
        </Field>
        <Field label="Nom" required>
          <Input type="text" spellCheck={false} placeholder="Ben Salah" {...bind("lastName")} />
        </Field>
        <Field label="Date de naissance">
          <DateField
            max="2100-12-31"
            ref={dates.field("Date de naissance")}
            value={values.birthDate}
            onChange={(birthDate) => setValues((current) => ({ ...current, birthDate }))}
          />
        </Field>
        <Field label="Sexe">
          <select className="input select" {...bind("sex")}>
            <option value="">Non renseigné</option>
            <option value="M">Homme</option>
            <option value="F">Femme</option>
          </select>
        </Field>
        <Field label="Téléphone">
          <Input type="text" spellCheck={false} placeholder="+216 20 000 000" {...bind("phone")} />
        </Field>
        <Field label="E-mail">
          <Input type="email" spellCheck={false} placeholder="amel.bensalah@exemple.tn" {...bind("email")} />
        </Field>
        <Field label="Adresse" className="span-2">
          <Input type="text" spellCheck={false} placeholder="Rue, ville, code postal" data-keeps-enter {...bind("address")} />
        </Field>
        <Field label="Assurance / CNAM">
          <Input type="text" spellCheck={false} placeholder="Numéro d'affiliation ou type d'assurance" {...bind("insurance")} />
        </Field>
        <Field label="Fiche clinique" hint="Numéro d'ancien dossier ou numéro interne.">
          <Input type="text" spellCheck={false} placeholder="Ex. 9265" {...bind("clinicalRecord")} />
        </Field>
        <Field label="Allergies et contre-indications" className="span-2" hint="Ces informations apparaîtront sur la fiche du patient.">
          <Input type="text" placeholder="Pénicilline, arachides…" {...bind("allergies")} />
        </Field>
        <Field label="Antécédents / notes" className="span-2">
          <Textarea rows={3} placeholder="Diabète type 2, hypertension, remarques…" {...bind("notes")} />
        </Field>
      </div>
      {error ? (
        <p className="form-error" role="alert">
          {error}
        </p>
      ) : null}
    </Modal>
  );
}
