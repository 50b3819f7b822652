// The medication dialog's values and the texts of the catalogue page. Pure
// functions, no pixels. The host trims and stores; the page checks only
// that a name is given. The price fields hold the text as typed, so that an
// emptied or half-typed field ("12,") is never rewritten under the user; the
// number is read from it when saving.
import type { Medication, MedicationInput } from "../api/types";

export const MEDICATIONS_PAGE_SIZE = 30;

export interface MedicationFormValues {
  code: string;
  name: string;
  dci: string;
  category: string;
  price: string;
  refPrice: string;
  ap: string;
}

/** The dialog's values for a medication (or a new one): "" and "0" for what is missing. */
export function medicationToForm(medication?: Medication | null): MedicationFormValues {
  return {
    code: medication?.code ?? "",
    name: medication?.name ?? "",
    dci: medication?.dci ?? "",
    category: medication?.category ?? "",
    price: String(medication?.price ?? 0),
    refPrice: String(medication?.refPrice ?? 0),
    ap: medication?.ap ?? "",
  };
}

/** The page's own refusal, or null when the name holds more than blanks. */
export function medicationFormError(values: MedicationFormValues): string | null {
  return values.name.trim() === "" ? "Le nom du médicament est obligatoire." : null;
}

/**
 * Whether `text` may stand in a price field: a number being typed, with one
 * decimal point or comma. Anything else ("7.2 DT", "1 000", "12.5.1") would
 * be read as 0 when saving, so the field refuses it as a number field would.
 */
export function isPriceText(text: string): boolean {
  return /^\s*-?\d*[.,]?\d*\s*$/.test(text);
}

/** The number typed in a price field, with a decimal point or comma; an emptied or unreadable field gives 0. */
export function priceFromText(text: string): number {
  const trimmed = text.trim();
  if (trimmed === "") return 0;
  const value = Number(trimmed.replace(",", "."));
  return Number.isFinite(value) ? value : 0;
}

/** The input sent: the texts as held (`api` turns the blank optional ones into null), the prices read from their fields. */
export function formToMedicationInput(values: MedicationFormValues): MedicationInput {
  return { ...values, price: priceFromText(values.price), refPrice: priceFromText(values.refPrice) };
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
