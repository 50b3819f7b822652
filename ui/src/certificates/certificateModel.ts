// The certificate editor's state without pixels: local calendar dates and
// their arithmetic, the day count of a rest, the rules that keep a rest's
// length while its start moves, the checks made before a save, the input sent
// to the host and the detail the live preview draws.
import type { CertificateDetail, CertificateInput, Patient, Profile } from "../api/types";
import { EMPTY_PATIENT, doctorSnapshotOf, textOrNull, trimmedOrNull } from "../documents/documentDraft";
import { parseIsoDate } from "../lib/format";

export { daysLabel } from "../documents/sheetText";

export const CERTIFICATES_PAGE_SIZE = 15;
export const QUICK_DURATIONS: readonly number[] = [3, 5, 7, 10, 14, 21, 30];

export type CertificateKind = "presence" | "repos";
export type SaveMode = "save" | "print";

const DAY_MS = 86_400_000;

function pad2(n: number): string {
  return String(n).padStart(2, "0");
}

/** A local date as "YYYY-MM-DD". */
export function toIsoDate(date: Date): string {
  return `${String(date.getFullYear()).padStart(4, "0")}-${pad2(date.getMonth() + 1)}-${pad2(date.getDate())}`;
}

/** The date `n` days after `iso` (before it for a negative n); an unreadable text comes back unchanged. */
export function addDays(iso: string, n: number): string {
  const date = parseIsoDate(iso);
  if (!date) return iso;
  date.setDate(date.getDate() + n);
  return toIsoDate(date);
}

/** Days of rest, both ends included; 0 for presence, for a missing date or an end before the start. */
export function restDays(kind: string, start: string, end: string): number {
  if (kind !== "repos") return 0;
  const from = parseIsoDate(start);
  const to = parseIsoDate(end);
  if (!from || !to || to < from) return 0;
  // Rounded, so that a day of 23 or 25 hours (clock changes) still counts as one.
  return Math.round((to.getTime() - from.getTime()) / DAY_MS) + 1;
}

export interface CertificateFields {
  id: number | null;
  number: string;
  patient: Patient | null;
  kind: string;
  date: string;
  startDate: string;
  endDate: string;
  reason: string;
  notes: string;
}

/** A new certificate: a three-day rest starting today. */
export function newCertificateFields(today: string): CertificateFields {
  return {
    id: null,
    number: "",
    patient: null,
    kind: "repos",
    date: today,
    startDate: today,
    endDate: addDays(today, 2),
    reason: "",
    notes: "",
  };
}

/**
 * The fields of a stored certificate. A certificate without a period (presence,
 * or a fresh duplicate) proposes three days of rest from its own date, which
 * shows if it is switched to rest.
 */
export function fieldsFromDetail(detail: CertificateDetail, patient: Patient | null): CertificateFields {
  const certificate = detail.certificate;
  const startDate = certificate.startDate || certificate.date;
  return {
    id: certificate.id,
    number: certificate.number,
    patient,
    kind: certificate.kind,
    date: certificate.date,
    startDate,
    endDate: certificate.endDate || addDays(startDate, 2),
    reason: certificate.reason ?? "",
    notes: certificate.notes ?? "",
  };
}

/** The days of the fields' rest (0 unless a valid rest). */
export function fieldsDays(fields: CertificateFields): number {
  return restDays(fields.kind, fields.startDate, fields.endDate);
}

/** A new start that keeps the rest's length (three days when the dates were invalid). */
export function withStart(fields: CertificateFields, startDate: string): CertificateFields {
  if (startDate === "") return { ...fields, startDate };
  const days = fieldsDays(fields) || 3;
  return { ...fields, startDate, endDate: addDays(startDate, days - 1) };
}

/** A rest of `n` days from the start (from today when the start is empty); the start stays. */
export function withQuickDuration(fields: CertificateFields, n: number, today: string): CertificateFields {
  return { ...fields, endDate: addDays(fields.startDate || today, n - 1) };
}

/** What is wrong with a rest's period (missing, or ending before it starts), or null; a presence has none. */
export function periodProblem(kind: string, startDate: string | null, endDate: string | null): string | null {
  if (kind !== "repos") return null;
  if (!startDate || !endDate) return "Renseignez la période de repos.";
  if (restDays(kind, startDate, endDate) === 0) return "La date de fin doit être postérieure à la date de début.";
  return null;
}

/** The toast that stops a save, or null when it may go. */
export function saveCheck(fields: CertificateFields): string | null {
  if (!fields.patient) return "Sélectionnez un patient avant d'enregistrer le certificat.";
  if (fields.date === "") return "Renseignez la date du certificat.";
  return periodProblem(fields.kind, fields.startDate, fields.endDate);
}

/** Whether "Imprimer" may be pressed: a patient, a printable kind, and no save running. */
export function canPrint(fields: CertificateFields, saving: SaveMode | null): boolean {
  return fields.patient !== null && (fields.kind === "presence" || fieldsDays(fields) > 0) && saving === null;
}

/** The fields as a save stores them: the period only for a rest, texts trimmed. */
function storedFields(fields: CertificateFields) {
  const rest = fields.kind === "repos";
  return {
    patientId: fields.patient ? fields.patient.id : 0,
    kind: fields.kind,
    date: fields.date,
    startDate: rest ? fields.startDate : null,
    endDate: rest ? fields.endDate : null,
    reason: trimmedOrNull(fields.reason),
    notes: trimmedOrNull(fields.notes),
  };
}

/** What `save_certificate` receives; the host works the days out itself. */
export function buildCertificateInput(fields: CertificateFields, profile: Profile): CertificateInput {
  return { id: fields.id, ...storedFields(fields), doctorSnapshot: doctorSnapshotOf(profile) };
}

/** What a save would store of the fields, as text: equal for two forms that store the same certificate. */
export function certificateSignature(fields: CertificateFields): string {
  return JSON.stringify(storedFields(fields));
}

/** The detail the live preview draws; it carries no snapshot, so it shows the current profile. */
export function buildPreviewDetail(fields: CertificateFields, today: string): CertificateDetail {
  const rest = fields.kind === "repos";
  return {
    certificate: {
      id: fields.id ?? 0,
      number: fields.number || "À attribuer",
      patientId: fields.patient ? fields.patient.id : 0,
      kind: fields.kind,
      date: fields.date || today,
      startDate: rest ? textOrNull(fields.startDate) : null,
      endDate: rest ? textOrNull(fields.endDate) : null,
      days: fieldsDays(fields),
      reason: trimmedOrNull(fields.reason),
      notes: trimmedOrNull(fields.notes),
      doctorSnapshot: null,
      createdAt: "",
      updatedAt: "",
    },
    patient: fields.patient ?? EMPTY_PATIENT,
  };
}
