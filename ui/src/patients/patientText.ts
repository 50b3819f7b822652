// The texts the patient screens build from their records. Pure functions, no
// pixels.
import type { CertificateSummary, PatientListItem, PrescriptionSummary } from "../api/types";
import { formatDateLong } from "../lib/format";

export const PATIENTS_PAGE_SIZE = 50;

const COUNT = new Intl.NumberFormat("fr-FR");

/** "N patient(s)" with French digit grouping, plus " trouvé(s)" while a search is on. */
export function patientCountLabel(total: number, searching: boolean): string {
  return `${COUNT.format(total)} patient${total > 1 ? "s" : ""}${searching ? " trouvé(s)" : ""}`;
}

/** The phone, else the e-mail, else the "not given" text. */
export function contactLine(patient: Pick<PatientListItem, "phone" | "email">): string {
  return patient.phone || patient.email || "Coordonnées non renseignées";
}

/** A count followed by its word, with an "s" above one: "2 ordonnances". */
export function countOf(count: number, word: string): string {
  return `${count} ${word}${count > 1 ? "s" : ""}`;
}

/** The diagnosis, else the number of lines. */
export function prescriptionMeta(summary: PrescriptionSummary): string {
  return summary.diagnosis || `${summary.itemCount} médicament(s)`;
}

/** The rest period with its length, or the reason of a presence. */
export function certificateMeta(summary: CertificateSummary): string {
  if (summary.kind === "repos") {
    const days = `${summary.days} jour${summary.days > 1 ? "s" : ""}`;
    return `${formatDateLong(summary.startDate)} → ${formatDateLong(summary.endDate)} · ${days}`;
  }
  return summary.reason || "Consultation du jour";
}
