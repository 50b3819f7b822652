// Searches the medication catalogue and adds a line, either a catalogue
// medication or the typed text as a free line. The keyboard walks the list
// as usePickerKeys tells: arrows move the highlight, Enter adds, Escape
// closes. The menu opens upwards when the input sits too low in the window.
import { useRef, useState } from "react";
import { CornerDownLeft, LoaderCircle, Pill, Plus, Search } from "lucide-react";
import { api } from "../api/api";
import type { Medication } from "../api/types";
import { formatPrice } from "../lib/format";
import { useMenuPlacement } from "./useMenuPlacement";
import { usePickerKeys } from "./usePickerKeys";
import { useOutsideMouseDown, usePickerSearch } from "./usePickerSearch";
import { MAX_SEARCH_LENGTH } from "../ui/SearchField";
import { focusHandedBack } from "../ui/focus";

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
  const inputRow = useRef<HTMLDivElement>(null);
  const search = usePickerSearch<Medication>(
    text,
    open,
    (query) => api.listMedications({ query, limit: MEDICATION_PICKER_LIMIT }),
    () => setHighlight(0),
  );
  const { debounced, items, total, loading, error } = search;
  useOutsideMouseDown(root, open, () => setOpen(false));
  const placement = useMenuPlacement(inputRow, open);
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

  const keys = usePickerKeys({
    text,
    open,
    setOpen,
    search,
    highlight,
    setHighlight,
    enterable: open && trimmed !== "",
    // The highlighted entry of the list shown, or a free line when it is empty.
    choose: (chosen) => (chosen ? choose(chosen) : addFree()),
  });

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
      <div className="med-picker-list" role="listbox" id={keys.listId} aria-label="Médicaments" style={{ maxHeight: placement.listMaxHeight }}>
        {items.map((medication, index) => (
          <button
            key={medication.id}
            type="button"
            {...keys.optionProps(index)}
            className={index === highlight ? "med-option med-option-active" : "med-option"}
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
    <div className="med-picker" ref={root} onBlur={keys.onBlur}>
      <div ref={inputRow} className={open ? "med-picker-input med-picker-input-open" : "med-picker-input"}>
        <Search size={17} />
        <input
          type="text"
          value={text}
          autoFocus={autoFocus}
          spellCheck={false}
          maxLength={MAX_SEARCH_LENGTH}
          aria-label="Rechercher un médicament"
          {...keys.inputProps}
          placeholder="Rechercher un médicament par nom, DCI ou code…"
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
        {text !== "" ? (
          <button type="button" className="med-picker-clear" onMouseDown={(event) => event.preventDefault()} onClick={() => setText("")}>
            Effacer
          </button>
        ) : null}
      </div>
      {open ? (
        // A press in the menu keeps focus in the input, so the menu stays open for the click.
        <div className={placement.up ? "med-picker-menu med-picker-menu-up" : "med-picker-menu"} onMouseDown={(event) => event.preventDefault()}>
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
