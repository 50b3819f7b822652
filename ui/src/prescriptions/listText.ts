// Texts of the prescriptions list that come from a summary row.
import type { PersonName } from "../lib/format";

export const PRESCRIPTIONS_PAGE_SIZE = 15;

/** A summary's patient name split for its initials: the first word, then the rest. */
export function nameParts(patientName: string): PersonName {
  const words = patientName.split(" ").filter((word) => word !== "");
  return { firstName: words[0] ?? "", lastName: words.slice(1).join(" ") };
}

/** "1 médicament", "3 médicaments". */
export function itemCountLabel(count: number): string {
  return `${count} médicament${count > 1 ? "s" : ""}`;
}
