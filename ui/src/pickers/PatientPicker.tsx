// Finds and chooses the patient of a document, or shows the chosen one with
// its allergies. An empty search lists the first patients, so a new editor
// offers them at once.
import { useRef, useState } from "react";
import { LoaderCircle, Plus, Search, UserRound, X } from "lucide-react";
import { api } from "../api/api";
import type { Patient, PatientListItem } from "../api/types";
import { ageInYears, fullName, initialsOf, patientSummary, sexLabel } from "../lib/format";
import { Avatar } from "../ui/Badge";
import { Button } from "../ui/Button";
import { IconButton } from "../ui/IconButton";
import { useOutsideMouseDown, usePickerSearch } from "./usePickerSearch";

export const PATIENT_PICKER_LIMIT = 8;

export interface PatientPickerProps {
  patient: Patient | null;
  onSelect: (patient: Patient) => void;
  onClear: () => void;
  onCreate: () => void;
}

/** Sex, age, phone and clinical record of the chosen patient, joined by " · ". */
export function selectedPatientLine(patient: Patient): string {
  const age = ageInYears(patient.birthDate);
  return [
    sexLabel(patient.sex),
    age === null ? "" : `${age} ans`,
    patient.phone ?? "",
    patient.clinicalRecord ? `Fiche clinique ${patient.clinicalRecord}` : "",
  ]
    .filter((part) => part !== "")
    .join(" · ");
}

export function PatientPicker({ patient, onSelect, onClear, onCreate }: PatientPickerProps) {
  if (patient) {
    return (
      <div className="selected-patient">
        <Avatar initials={initialsOf(patient)} tone={patient.id} size="md" />
        <div className="selected-patient-main">
          <strong>{fullName(patient)}</strong>
          <span>{selectedPatientLine(patient)}</span>
          {patient.allergies ? <span className="selected-patient-allergy">Allergie : {patient.allergies}</span> : null}
        </div>
        <div className="selected-patient-actions">
          <Button type="button" variant="ghost" size="sm" onClick={onClear}>
            Changer
          </Button>
          <IconButton label="Retirer le patient" size="sm" onClick={onClear}>
            <X size={16} />
          </IconButton>
        </div>
      </div>
    );
  }
  return <PatientSearch onSelect={onSelect} onCreate={onCreate} />;
}

function PatientSearch({ onSelect, onCreate }: Pick<PatientPickerProps, "onSelect" | "onCreate">) {
  const [text, setText] = useState("");
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  const { items, loading, error } = usePickerSearch<PatientListItem>(text, open, (query) =>
    api.listPatients({ query, limit: PATIENT_PICKER_LIMIT }),
  );
  useOutsideMouseDown(root, open, () => setOpen(false));

  const choose = (chosen: Patient) => {
    onSelect(chosen);
    setText("");
    setOpen(false);
  };

  let state;
  if (loading) {
    state = (
      <div className="patient-picker-state">
        <LoaderCircle size={16} className="spin" /> Recherche…
      </div>
    );
  } else if (error) {
    state = <div className="patient-picker-state patient-picker-error">{error}</div>;
  } else if (items.length === 0) {
    state = <div className="patient-picker-state">Aucun patient ne correspond à cette recherche.</div>;
  } else {
    state = (
      <div className="patient-picker-list" role="listbox">
        {items.map((item) => (
          <button key={item.id} type="button" role="option" aria-selected={false} className="patient-option" onClick={() => choose(item)}>
            <Avatar initials={initialsOf(item)} tone={item.id} size="sm" />
            <span className="patient-option-main">
              <strong>{fullName(item)}</strong>
              <small>{patientSummary(item) || "Coordonnées non renseignées"}</small>
            </span>
            <span className="patient-option-arrow">
              <UserRound size={16} />
            </span>
          </button>
        ))}
      </div>
    );
  }

  return (
    <div className="patient-picker" ref={root}>
      <div className={open ? "patient-picker-input open" : "patient-picker-input"}>
        <Search size={17} />
        <input
          type="text"
          value={text}
          autoFocus
          spellCheck={false}
          placeholder="Rechercher un patient par nom ou téléphone…"
          onFocus={() => setOpen(true)}
          onChange={(event) => {
            setText(event.target.value);
            setOpen(true);
          }}
        />
      </div>
      {open ? (
        <div className="patient-picker-menu">
          {state}
          <button
            type="button"
            className="patient-picker-create"
            onClick={() => {
              setOpen(false);
              onCreate();
            }}
          >
            <Plus size={16} /> Créer une nouvelle fiche patient
          </button>
        </div>
      ) : null}
    </div>
  );
}
