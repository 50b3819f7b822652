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

/**
 * A stored price as the field shows it: with a decimal comma, as the list
 * writes it; a missing price leaves the field empty, which reads as 0 again.
 */
export function priceToText(price: number | null | undefined): string {
  return price === null || price === undefined ? "" : String(price).replace(".", ",");
}

/** The dialog's values for a medication (or a new one): "" for a missing text, and empty price fields for a new one. */
export function medicationToForm(medication?: Medication | null): MedicationFormValues {
  return {
    code: medication?.code ?? "",
    name: medication?.name ?? "",
    dci: medication?.dci ?? "",
    category: medication?.category ?? "",
    price: medication ? priceToText(medication.price) : "",
    refPrice: medication ? priceToText(medication.refPrice) : "",
    ap: medication?.ap ?? "",
  };
}

/** The page's own refusal, or null when the name holds more than blanks. */
export function medicationFormError(values: MedicationFormValues): string | null {
  return values.name.trim() === "" ? "Le nom du médicament est obligatoire." : null;
}

/**
 * Whether `text` may stand in a price field: a number being typed, its
 * thousands parted by spaces as French writes them ("1 234,5", also with a
 * no-break or narrow no-break space), with one decimal point or comma.
 * Anything else ("7.2 DT", "12.5.1") would be read as 0 when saving, so the
 * field refuses it, and says so.
 */
export function isPriceText(text: string): boolean {
  return /^\s*-?\d*(?:\s+\d+)*\s*(?:[.,]\d*)?\s*$/.test(text);
}

/** The number typed in a price field, with a decimal point or comma and spaces between digit groups; an emptied or unreadable field gives 0. */
export function priceFromText(text: string): number {
  if (!isPriceText(text)) return 0;
  const digits = text.replace(/\s/g, "");
  if (digits === "") return 0;
  const value = Number(digits.replace(",", "."));
  return Number.isFinite(value) ? value : 0;
}

/** What a price field says when it refuses a key. */
export const PRICE_REFUSED = "Saisissez un montant en chiffres, par exemple 1 234,5.";

/** The input sent: the texts as held (`api` turns the blank optional ones into null), the prices read from their fields. */
export function formToMedicationInput(values: MedicationFormValues): MedicationInput {
  return { ...values, price: priceFromText(values.price), refPrice: priceFromText(values.refPrice) };
}

const COUNT = new Intl.NumberFormat("fr-FR");

/** "N référence(s) disponible(s)", with French digit grouping; singular up to one, as French counts. */
export function referencesLabel(total: number): string {
  return total > 1 ? `${COUNT.format(total)} références disponibles` : `${COUNT.format(total)} référence disponible`;
}

/** "N résultat(s) pour votre recherche.", the number in plain digits. */
export function resultsFootnote(total: number): string {
  return `${total} résultat${total > 1 ? "s" : ""} pour votre recherche.`;
}
