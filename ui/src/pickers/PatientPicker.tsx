// Finds and chooses the patient of a document, or shows the chosen one with
// its allergies. An empty search lists the first patients, so a new editor
// offers them at once. The search takes the keys of usePickerKeys; once a
// patient is chosen, focus moves to the card that now shows them.
import { useEffect, useRef, useState } from "react";
import { LoaderCircle, Plus, Search, UserRound, X } from "lucide-react";
import { api } from "../api/api";
import type { Patient, PatientListItem } from "../api/types";
import { ageInYears, fullName, initialsOf, patientSummary, sexLabel, yearsText } from "../lib/format";
import { Avatar } from "../ui/Badge";
import { Button } from "../ui/Button";
import { IconButton } from "../ui/IconButton";
import { usePickerKeys } from "./usePickerKeys";
import { useOutsideMouseDown, usePickerSearch } from "./usePickerSearch";
import { MAX_SEARCH_LENGTH } from "../ui/SearchField";
import { focusHandedBack } from "../ui/focus";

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
    age === null ? "" : yearsText(age),
    patient.phone ?? "",
    patient.clinicalRecord ? `Fiche clinique ${patient.clinicalRecord}` : "",
  ]
    .filter((part) => part !== "")
    .join(" · ");
}

export function PatientPicker({ patient, onSelect, onClear, onCreate }: PatientPickerProps) {
  const card = useRef<HTMLDivElement>(null);
  // Set by a choice in the search, whose input and menu go with it.
  const cardWanted = useRef(false);
  useEffect(() => {
    if (!patient || !cardWanted.current) return;
    cardWanted.current = false;
    card.current?.focus();
  }, [patient]);

  if (patient) {
    return (
      <div className="selected-patient" ref={card} tabIndex={-1} role="group" aria-label={`Patient : ${fullName(patient)}`}>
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
  return (
    <PatientSearch
      onSelect={(chosen) => {
        cardWanted.current = true;
        onSelect(chosen);
      }}
      onCreate={onCreate}
    />
  );
}

function PatientSearch({ onSelect, onCreate }: Pick<PatientPickerProps, "onSelect" | "onCreate">) {
  const [text, setText] = useState("");
  const [open, setOpen] = useState(false);
  const [highlight, setHighlight] = useState(0);
  const root = useRef<HTMLDivElement>(null);
  const search = usePickerSearch<PatientListItem>(
    text,
    open,
    (query) => api.listPatients({ query, limit: PATIENT_PICKER_LIMIT }),
    () => setHighlight(0),
  );
  const { items, loading, error } = search;
  useOutsideMouseDown(root, open, () => setOpen(false));

  const choose = (chosen: Patient) => {
    onSelect(chosen);
    setText("");
    setOpen(false);
  };
  const keys = usePickerKeys({
    text,
    open,
    setOpen,
    search,
    highlight,
    setHighlight,
    enterable: open,
    choose: (chosen) => {
      if (chosen) choose(chosen);
    },
  });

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
      <div className="patient-picker-list" role="listbox" id={keys.listId} aria-label="Patients">
        {items.map((item, index) => (
          <button
            key={item.id}
            type="button"
            {...keys.optionProps(index)}
            className={index === highlight ? "patient-option patient-option-active" : "patient-option"}
            onClick={() => choose(item)}
          >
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
    <div className="patient-picker" ref={root} onBlur={keys.onBlur}>
      <div className={open ? "patient-picker-input open" : "patient-picker-input"}>
        <Search size={17} />
        <input
          type="text"
          value={text}
          autoFocus
          spellCheck={false}
          maxLength={MAX_SEARCH_LENGTH}
          aria-label="Rechercher un patient"
          {...keys.inputProps}
          placeholder="Rechercher un patient par nom ou téléphone…"
          // Focus handed back after a dialog or the lock leaves the list closed; a click opens it.
          onFocus={() => {
            if (!focusHandedBack()) setOpen(true);
          }}
          onClick={() => setOpen(true)}
          onChange={(event) => {
            setText(event.target.value);
            setOpen(true);
          }}
          onKeyDown={keys.onKeyDown}
        />
      </div>
      {open ? (
        // A press in the menu keeps focus in the input, so the menu stays open for the click.
        <div className="patient-picker-menu" onMouseDown={(event) => event.preventDefault()}>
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
