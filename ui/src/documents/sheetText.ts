// The texts the printed sheets are made of, apart from their markup: the
// letterhead's name and contact line, the paper of a sheet, the labels of a
// patient's civility and of a day count, and the pieces of a prescription
// line. Pure functions of the merged profile and the document.
import type { PrescriptionItem, Profile } from "../api/types";
import { ageInYears, fullName, yearsText } from "../lib/format";

export type Paper = "A4" | "A5";

export const FALLBACK_DOCTOR_NAME = "Cabinet médical";
export const FALLBACK_ACCENT = "#0f766e";

/** Each paper's size in millimetres, portrait. */
export const PAPER_MM: Readonly<Record<Paper, { width: number; height: number }>> = {
  A4: { width: 210, height: 297 },
  A5: { width: 148, height: 210 },
};

/** "A5" for "A5", A4 for anything else. */
export function paperOf(paperSize: string | null | undefined): Paper {
  // Only two paper rules exist; an unknown size would draw a sheet without a page.
  return paperSize === "A5" ? "A5" : "A4";
}

/** The paper a sheet is drawn on: the given size, else the profile's; anything but "A5" is A4. */
export function sheetPaper(paperSize: string | null | undefined, profile: Profile): Paper {
  return paperOf(paperSize || profile.paperSize);
}

/** The name of the letterhead, the signature and the certificate's sentence. */
export function doctorNameOf(profile: Profile): string {
  return profile.doctorName ? profile.doctorName : FALLBACK_DOCTOR_NAME;
}

/** The sheet's accent colour; the default teal when the profile has none. */
export function accentOf(profile: Profile): string {
  return profile.accentColor ? profile.accentColor : FALLBACK_ACCENT;
}

export const CONTACT_SEPARATOR = "  \u2022  ";

/** Address, phone and e-mail that are set, in that order. */
export function contactItems(profile: Profile): string[] {
  return [profile.address, profile.phone, profile.email].filter((part): part is string => !!part);
}

/** "M." for a man, "Mme" for a woman, "M./Mme" when unknown. */
export function civilityLabel(sex: string | null | undefined): string {
  if (sex === "M") return "M.";
  if (sex === "F") return "Mme";
  return "M./Mme";
}

/** "0 jour", "1 jour", "3 jours". */
export function daysLabel(days: number): string {
  return `${days} jour${days > 1 ? "s" : ""}`;
}

/** The items that print: those with a name that is not blank. */
export function printedItems(items: readonly PrescriptionItem[]): PrescriptionItem[] {
  return items.filter((item) => item.medicationName.trim() !== "");
}

/** Dosage, posology, duration and quantity that are set, joined by a spaced middle dot. */
export function posologyLine(item: PrescriptionItem): string {
  const parts = [
    item.dosage ?? "",
    item.posology ?? "",
    item.duration ? `Durée : ${item.duration}` : "",
    item.quantity ? `Quantité : ${item.quantity}` : "",
  ];
  return parts.filter((part) => part !== "").join("  \u00b7  ");
}

/** The footer's right side: the number, then the license when set. */
export function footMeta(number: string, profile: Profile): string {
  return profile.license ? `${number} · ${profile.license}` : number;
}

/** The name printed for a patient, with a placeholder while it is empty. */
export function patientNameOf(person: { firstName: string; lastName: string }): string {
  return fullName(person) || "Nom du patient";
}

/**
 * The age cell's value, "{n} ans" or "—": the age on the document's date, so
 * that a sheet printed again later still says what it said that day.
 */
export function ageCell(birthDate: string | null, documentDate: string): string {
  const age = ageInYears(birthDate, documentDate);
  return age === null ? "—" : yearsText(age);
}
