// Adds a medication to the catalogue or edits one that was added by hand.
// Only the name is checked here; the host stores the rest as given.
import { useState } from "react";
import { api } from "../api/api";
import { errorMessage } from "../api/errors";
import type { Medication } from "../api/types";
import { useApp } from "../app/AppContext";
import { Button, Field, Input, Modal, Select } from "../ui";
import {
  PRICE_REFUSED,
  formToMedicationInput,
  isPriceText,
  medicationFormError,
  medicationToForm,
  type MedicationFormValues,
} from "./medicationForm";

export interface MedicationFormModalProps {
  medication?: Medication | null;
  onClose: () => void;
  onSaved: () => void;
}

type TextKey = keyof MedicationFormValues;
type PriceKey = "price" | "refPrice";

export function MedicationFormModal({ medication, onClose, onSaved }: MedicationFormModalProps) {
  const { toast } = useApp();
  const editing = Boolean(medication);
  const [values, setValues] = useState<MedicationFormValues>(() => medicationToForm(medication));
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  // The price field whose last key was refused: it says why until a key is taken.
  const [refusedPrice, setRefusedPrice] = useState<PriceKey | null>(null);

  const text = (key: TextKey) => ({
    value: values[key],
    onChange: (event: { target: { value: string } }) => {
      const value = event.target.value;
      setValues((current) => ({ ...current, [key]: value }));
    },
  });
  // A number input hides what it cannot read ("12,5" under most locales) and
  // answers an empty value for it: a text field with a decimal keypad keeps
  // what was typed, and the price is read from it when saving.
  const price = (key: PriceKey) => ({
    type: "text",
    inputMode: "decimal" as const,
    spellCheck: false,
    value: values[key],
    "aria-invalid": refusedPrice === key || undefined,
    onChange: (event: { target: { value: string } }) => {
      const value = event.target.value;
      if (!isPriceText(value)) {
        setRefusedPrice(key);
        return;
      }
      setRefusedPrice(null);
      setValues((current) => ({ ...current, [key]: value }));
    },
  });
  const priceHint = (key: PriceKey) =>
    refusedPrice === key ? <span className="field-refusal" aria-live="polite">{PRICE_REFUSED}</span> : undefined;

  async function save() {
    const refusal = medicationFormError(values);
    if (refusal) {
      setError(refusal);
      return;
    }
    setSaving(true);
    setError(null);
    const input = formToMedicationInput(values);
    try {
      if (medication) {
        await api.updateMedication(medication.id, input);
        toast.success("Médicament mis à jour.");
      } else {
        await api.createMedication(input);
        toast.success("Médicament ajouté à votre base.");
      }
      onSaved();
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      setSaving(false);
    }
  }

  return (
    <Modal
      size="md"
      title={editing ? "Modifier le médicament" : "Ajouter un médicament"}
      description="Ce médicament sera disponible dans la recherche lors de la création d'ordonnances."
      onClose={onClose}
      footer={
        <>
          <Button type="button" variant="secondary" onClick={onClose}>
            Annuler
          </Button>
          <Button type="button" loading={saving} onClick={() => void save()}>
            {editing ? "Enregistrer" : "Ajouter"}
          </Button>
        </>
      }
    >
      <div className="form-grid">
        <Field label="Nom commercial / présentation" required className="span-2">
          <Input type="text" autoFocus spellCheck={false} placeholder="AMOXICILLINE 500 mg Gélule Bt 20" {...text("name")} />
        </Field>
        <Field label="DCI (principe actif)" className="span-2">
          <Input type="text" spellCheck={false} placeholder="AMOXICILLINE" {...text("dci")} />
        </Field>
        <Field label="Code PCT">
          <Input type="text" spellCheck={false} placeholder="300000" {...text("code")} />
        </Field>
        <Field label="Catégorie">
          <Select {...text("category")}>
            <option value="">Non classée</option>
            <option value="E">E</option>
            <option value="I">I</option>
            <option value="V">V</option>
          </Select>
        </Field>
        <Field label="Prix public (DT)" hint={priceHint("price")}>
          <Input {...price("price")} />
        </Field>
        <Field label="Tarif de référence (DT)" hint={priceHint("refPrice")}>
          <Input {...price("refPrice")} />
        </Field>
        <Field label="AP">
          <Select {...text("ap")}>
            <option value="">Non renseigné</option>
            <option value="O">Oui</option>
            <option value="N">Non</option>
          </Select>
        </Field>
      </div>
      {error ? <p className="form-error">{error}</p> : null}
    </Modal>
  );
}
