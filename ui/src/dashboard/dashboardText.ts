// Texts of the dashboard that carry no pixels: today's date line, counts,
// the initials and the detail lines of a recent prescription.
import { formatDateShort, initialsOf } from "../lib/format";
import type { PrescriptionSummary } from "../api/types";

const TODAY_FORMAT = new Intl.DateTimeFormat("fr-FR", { weekday: "long", day: "numeric", month: "long", year: "numeric" });
const COUNT_FORMAT = new Intl.NumberFormat("fr-FR");

/** A date as "lundi 14 décembre 2026". */
export function formatTodayText(date: Date): string {
  return TODAY_FORMAT.format(date);
}

/** The text with its first letter in capitals. */
export function capitalize(text: string): string {
  return text.charAt(0).toUpperCase() + text.slice(1);
}

/** A stat card's value: the count grouped for fr-FR, or "—" while it is not known (loading, or a failed read). */
export function statValueText(value: number | null | undefined): string {
  if (value === null || value === undefined) return "—";
  return COUNT_FORMAT.format(value);
}

/** Initials of a patient name whose first word is the first name and the rest the last name. */
export function initialsOfName(patientName: string): string {
  const trimmed = patientName.trim();
  const space = trimmed.indexOf(" ");
  if (space < 0) return initialsOf({ firstName: trimmed, lastName: "" });
  return initialsOf({ firstName: trimmed.slice(0, space), lastName: trimmed.slice(space + 1) });
}

/** "{number} · {dd/mm/yyyy}". */
export function recentSubline(prescription: Pick<PrescriptionSummary, "number" | "date">): string {
  return `${prescription.number} · ${formatDateShort(prescription.date)}`;
}

/** The words for a count, as French writes them: `one` for 0 and 1, `many` above (and while the count is not known). */
export function countWords(count: number | null | undefined, one: string, many: string): string {
  return count === null || count === undefined || count > 1 ? many : one;
}

/** "{n} médicament", with an "s" above one. */
export function itemCountLabel(count: number): string {
  return `${count} ${countWords(count, "médicament", "médicaments")}`;
}
