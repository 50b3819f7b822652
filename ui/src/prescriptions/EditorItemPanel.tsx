// One medication line of the editor: its place, name and DCI (fixed once
// added), move and remove tools, the dosage fields and the posology chips.
// A moved line keeps the keyboard on its move buttons: on the one pressed,
// or on the other one once the line reached the first or last place.
import { useEffect, useRef } from "react";
import { ArrowDown, ArrowUp, Trash } from "lucide-react";
import { Field } from "../ui/Field";
import { IconButton } from "../ui/IconButton";
import { Input } from "../ui/Input";
import { POSOLOGY_PRESETS, type EditorItem, type EditorItemField } from "./editorModel";

export interface EditorItemPanelProps {
  item: EditorItem;
  index: number;
  count: number;
  onChange: (key: string, field: EditorItemField, value: string) => void;
  onChip: (key: string, chip: string) => void;
  onMove: (key: string, offset: -1 | 1) => void;
  onRemove: (key: string) => void;
}

export function EditorItemPanel({ item, index, count, onChange, onChip, onMove, onRemove }: EditorItemPanelProps) {
  const bind = (field: EditorItemField) => ({
    value: item[field],
    onChange: (event: { target: { value: string } }) => onChange(item.key, field, event.target.value),
  });
  const up = useRef<HTMLButtonElement>(null);
  const down = useRef<HTMLButtonElement>(null);
  const movedBy = useRef<-1 | 1 | null>(null);
  useEffect(() => {
    const offset = movedBy.current;
    if (offset === null) return;
    movedBy.current = null;
    const [pressed, other] = offset === -1 ? [up.current, down.current] : [down.current, up.current];
    (pressed && !pressed.disabled ? pressed : other)?.focus();
  }, [index]);
  const move = (offset: -1 | 1) => {
    movedBy.current = offset;
    onMove(item.key, offset);
  };
  return (
    <div className="editor-item">
      <div className="editor-item-head">
        <span className="editor-item-index">{index + 1}</span>
        <div className="editor-item-title">
          <strong>{item.medicationName}</strong>
          <small>{item.dci || "Médicament libre"}</small>
        </div>
        <div className="editor-item-tools">
          <IconButton ref={up} label="Monter" size="sm" disabled={index === 0} onClick={() => move(-1)}>
            <ArrowUp size={15} />
          </IconButton>
          <IconButton ref={down} label="Descendre" size="sm" disabled={index === count - 1} onClick={() => move(1)}>
            <ArrowDown size={15} />
          </IconButton>
          <IconButton label="Retirer" size="sm" variant="danger" onClick={() => onRemove(item.key)}>
            <Trash size={15} />
          </IconButton>
        </div>
      </div>
      <div className="item-fields">
        <Field label="Dosage">
          <Input type="text" spellCheck={false} placeholder="500 mg" {...bind("dosage")} />
        </Field>
        <Field label="Posologie" className="span-2">
          <Input type="text" placeholder="1 comprimé matin et soir" {...bind("posology")} />
        </Field>
        <Field label="Durée">
          <Input type="text" spellCheck={false} placeholder="7 jours" {...bind("duration")} />
        </Field>
        <Field label="Quantité">
          <Input type="text" spellCheck={false} placeholder="14 comprimés" {...bind("quantity")} />
        </Field>
      </div>
      <div className="posology-chips">
        {POSOLOGY_PRESETS.map((chip) => (
          <button key={chip} type="button" onClick={() => onChip(item.key, chip)}>
            {chip}
          </button>
        ))}
      </div>
      <Field label="Remarques sur la prise (facultatif)">
        <Input type="text" placeholder="À prendre pendant le repas" {...bind("instructions")} />
      </Field>
    </div>
  );
}
