// Texts of the prescriptions list that come from a summary row.
export const PRESCRIPTIONS_PAGE_SIZE = 15;

/** "1 médicament", "3 médicaments". */
export function itemCountLabel(count: number): string {
  return `${count} médicament${count > 1 ? "s" : ""}`;
}
