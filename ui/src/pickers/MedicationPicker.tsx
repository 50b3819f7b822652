// Searches the medication catalogue and adds a line, either a catalogue
// medication or the typed text as a free line. The keyboard walks the list:
// arrows move the highlight, Enter adds, Escape closes. Enter acts only on
// the list of the text as it stands: typed fast (a barcode scanner types a
// code and Enter at once), it waits for that text's answer.
import { useEffect, useRef, useState, type KeyboardEvent } from "react";
import { CornerDownLeft, LoaderCircle, Pill, Plus, Search } from "lucide-react";
import { api } from "../api/api";
import type { Medication } from "../api/types";
import { formatPrice } from "../lib/format";
import { useOutsideMouseDown, usePickerSearch } from "./usePickerSearch";

export const MEDICATION_PICKER_LIMIT = 18;

export interface MedicationPickerProps {
  onSelect: (medication: Medication) => void;
  onFreeText: (text: string) => void;
  autoFocus?: boolean;
}

/** "{n} résultat(s)" for a search, "Suggestions de la base" for the empty text. */
export function medicationHeadLabel(debounced: string, total: number): string {
  if (debounced === "") return "Suggestions de la base";
  return `${total} résultat${total > 1 ? "s" : ""}`;
}

export function MedicationPicker({ onSelect, onFreeText, autoFocus = false }: MedicationPickerProps) {
  const [text, setText] = useState("");
  const [open, setOpen] = useState(false);
  const [highlight, setHighlight] = useState(0);
  const root = useRef<HTMLDivElement>(null);
  // The text an Enter was pressed on while its search was still pending.
  const [enterFor, setEnterFor] = useState<string | null>(null);
  const { debounced, items, total, loading, error, settledQuery } = usePickerSearch<Medication>(
    text,
    open,
    (query) => api.listMedications({ query, limit: MEDICATION_PICKER_LIMIT }),
    () => setHighlight(0),
  );
  useOutsideMouseDown(root, open, () => setOpen(false));
  const trimmed = text.trim();

  const choose = (medication: Medication) => {
    onSelect(medication);
    setText("");
    setOpen(false);
  };
  const addFree = () => {
    if (trimmed === "") return;
    onFreeText(trimmed);
    setText("");
    setOpen(false);
  };

  // The highlighted entry of the list shown, or a free line when it is empty.
  const addCurrent = () => {
    const chosen = items[highlight];
    if (chosen) choose(chosen);
    else addFree();
  };
  const answered = !loading && settledQuery === text;

  useEffect(() => {
    if (enterFor === null) return;
    if (!open || text !== enterFor) {
      setEnterFor(null);
      return;
    }
    if (!answered) return;
    setEnterFor(null);
    if (error === null) addCurrent();
  });

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    switch (event.key) {
      case "ArrowDown":
        event.preventDefault();
        setOpen(true);
        setHighlight((index) => Math.max(0, Math.min(index + 1, items.length - 1)));
        break;
      case "ArrowUp":
        event.preventDefault();
        setHighlight((index) => Math.max(0, index - 1));
        break;
      case "Enter": {
        event.preventDefault();
        if (!open || trimmed === "") break;
        if (!answered) setEnterFor(text);
        else if (error === null) addCurrent();
        break;
      }
      case "Escape":
        setOpen(false);
        break;
    }
  };

  let body;
  if (loading) {
    body = (
      <div className="med-picker-state">
        <LoaderCircle size={16} className="spin" /> Recherche…
      </div>
    );
  } else if (error) {
    body = <div className="med-picker-state med-picker-error">{error}</div>;
  } else if (items.length === 0) {
    body = <div className="med-picker-state">Aucun médicament trouvé dans la base.</div>;
  } else {
    body = (
      <div className="med-picker-list" role="listbox">
        {items.map((medication, index) => (
          <button
            key={medication.id}
            type="button"
            role="option"
            aria-selected={index === highlight}
            className={index === highlight ? "med-option med-option-active" : "med-option"}
            onMouseEnter={() => setHighlight(index)}
            onClick={() => choose(medication)}
          >
            <span className="med-option-icon">
              <Pill size={16} />
            </span>
            <span className="med-option-main">
              <strong>{medication.name}</strong>
              <small>
                {medication.dci || "DCI non renseignée"}
                {medication.code ? ` · Code ${medication.code}` : ""}
              </small>
            </span>
            <span className="med-option-side">
              <span className="med-option-price">{formatPrice(medication.price)}</span>
              {medication.category ? (
                <span className={`cat-tag cat-${medication.category.toLowerCase()}`}>{medication.category}</span>
              ) : null}
            </span>
          </button>
        ))}
      </div>
    );
  }

  return (
    <div className="med-picker" ref={root}>
      <div className={open ? "med-picker-input med-picker-input-open" : "med-picker-input"}>
        <Search size={17} />
        <input
          type="text"
          value={text}
          autoFocus={autoFocus}
          spellCheck={false}
          placeholder="Rechercher un médicament par nom, DCI ou code…"
          onFocus={() => setOpen(true)}
          onChange={(event) => {
            setText(event.target.value);
            setOpen(true);
          }}
          onKeyDown={onKeyDown}
        />
        {text !== "" ? (
          <button type="button" className="med-picker-clear" onClick={() => setText("")}>
            Effacer
          </button>
        ) : null}
      </div>
      {open ? (
        <div className="med-picker-menu">
          <div className="med-picker-head">
            <span>{medicationHeadLabel(debounced, total)}</span>
            <span className="med-picker-hint">↑ ↓ pour naviguer · Entrée pour ajouter</span>
          </div>
          {body}
          {trimmed !== "" ? (
            <button type="button" className="med-free" onClick={addFree}>
              <Plus size={16} />
              <span>Ajouter « {trimmed} » comme médicament libre</span>
              <CornerDownLeft size={15} />
            </button>
          ) : null}
        </div>
      ) : null}
    </div>
  );
}
