// The medication dialog's values and the texts of the catalogue page. Pure
// functions, no pixels. The host trims and stores; the page checks only
// that a name is given.
import type { Medication, MedicationInput } from "../api/types";

export const MEDICATIONS_PAGE_SIZE = 30;

export interface MedicationFormValues {
  code: string;
  name: string;
  dci: string;
  category: string;
  price: number;
  refPrice: number;
  ap: string;
}

/** The dialog's values for a medication (or a new one): "" and 0 for what is missing. */
export function medicationToForm(medication?: Medication | null): MedicationFormValues {
  return {
    code: medication?.code ?? "",
    name: medication?.name ?? "",
    dci: medication?.dci ?? "",
    category: medication?.category ?? "",
    price: medication?.price ?? 0,
    refPrice: medication?.refPrice ?? 0,
    ap: medication?.ap ?? "",
  };
}

/** The page's own refusal, or null when the name holds more than blanks. */
export function medicationFormError(values: MedicationFormValues): string | null {
  return values.name.trim() === "" ? "Le nom du médicament est obligatoire." : null;
}

/** The number typed in a price field; an emptied or unreadable field gives 0. */
export function priceFromText(text: string): number {
  if (text.trim() === "") return 0;
  const value = Number(text);
  return Number.isFinite(value) ? value : 0;
}

/** The input sent as held; `api` turns the blank optional texts into null. */
export function formToMedicationInput(values: MedicationFormValues): MedicationInput {
  return { ...values };
}

const COUNT = new Intl.NumberFormat("fr-FR");

/** "N références disponibles", with French digit grouping. */
export function referencesLabel(total: number): string {
  return `${COUNT.format(total)} références disponibles`;
}

/** "N résultat(s) pour votre recherche.", the number in plain digits. */
export function resultsFootnote(total: number): string {
  return `${total} résultat${total > 1 ? "s" : ""} pour votre recherche.`;
}
