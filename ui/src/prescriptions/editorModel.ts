// The prescription editor's state without pixels: its lines with keys of
// their own (the host gives new ids at every save), the dosage guessed from
// a name, the chips, the checks made before a save, the input sent to the
// host and the detail the live preview draws.
import type { Medication, Patient, PrescriptionDetail, PrescriptionInput, PrescriptionItem, Profile } from "../api/types";
import { EMPTY_PATIENT, doctorSnapshotOf, textOrNull, trimmedOrNull } from "../documents/documentDraft";

export const POSOLOGY_PRESETS: readonly string[] = [
  "1-0-1",
  "1-0-0",
  "0-0-1",
  "1-1-1",
  "1 comprimé 2x/jour",
  "1 comprimé 3x/jour",
  "2 comprimé 3x/jour",
  "2 comprimé 2x/jour",
  "Matin et soir",
  "Midi et soir",
  "Avant les repas",
  "Pendant les repas",
  "Au coucher",
  "1 cuillère 3x/jour",
  "1 injection/jour",
];

export type SaveMode = "draft" | "save" | "print";

export interface EditorItem {
  key: string;
  medicationId: number | null;
  medicationName: string;
  dci: string;
  dosage: string;
  posology: string;
  duration: string;
  quantity: string;
  instructions: string;
}

export type EditorItemField = "dosage" | "posology" | "duration" | "quantity" | "instructions";

/** A key no other line of this page holds. */
export function newItemKey(): string {
  if (typeof crypto !== "undefined" && typeof crypto.randomUUID === "function") return crypto.randomUUID();
  return `item-${Math.random().toString(36).slice(2)}`;
}

/** A stored line as the editor holds it, with a new key and empty texts for nulls. */
export function toEditorItem(item: PrescriptionItem): EditorItem {
  return {
    key: newItemKey(),
    medicationId: item.medicationId,
    medicationName: item.medicationName,
    dci: item.dci ?? "",
    dosage: item.dosage ?? "",
    posology: item.posology ?? "",
    duration: item.duration ?? "",
    quantity: item.quantity ?? "",
    instructions: item.instructions ?? "",
  };
}

// Large strengths are often written in groups of three digits ("100 000 UI"),
// with an ordinary, a no-break or a narrow no-break space between the groups.
const NUMBER = "(?:\\d{1,3}(?:[ \\u00A0\\u202F]\\d{3})+|\\d+)(?:[.,]\\d+)?";
// \b knows only ASCII letters, so a strength starts and a unit ends where no
// letter or digit of any script touches it: "2 gélules" holds no "2 g", and
// "D3 100 000 UI" no "3 100 000 UI". The percent sign needs no end of its own.
const DOSAGE = new RegExp(`(?<![\\p{L}\\p{N}])${NUMBER}\\s?(?:(?:mg|g|ml|mcg|µg|ui)(?![\\p{L}\\p{N}])|%)`, "iu");

/** The first strength written in a name ("500mg", "1 g"), or empty text. */
export function extractDosage(name: string): string {
  return DOSAGE.exec(name)?.[0] ?? "";
}

function blankItem(medicationId: number | null, medicationName: string, dci: string): EditorItem {
  return {
    key: newItemKey(),
    medicationId,
    medicationName,
    dci,
    dosage: extractDosage(medicationName),
    posology: "",
    duration: "",
    quantity: "",
    instructions: "",
  };
}

/** A new line for a catalogue medication. */
export function itemFromMedication(medication: Medication): EditorItem {
  return blankItem(medication.id, medication.name, medication.dci ?? "");
}

/** A new free line named by the text. */
export function itemFromFreeText(text: string): EditorItem {
  return blankItem(null, text, "");
}

/** The list with the line of `key` moved by `offset` places; unchanged beyond either end. */
export function moveItem(items: readonly EditorItem[], key: string, offset: -1 | 1): EditorItem[] {
  const from = items.findIndex((item) => item.key === key);
  const to = from + offset;
  if (from < 0 || to < 0 || to >= items.length) return [...items];
  const next = [...items];
  [next[from], next[to]] = [next[to], next[from]];
  return next;
}

/** The posology after a chip: the chip alone on an empty posology, else appended after " · ". */
export function applyChip(posology: string, chip: string): string {
  return posology === "" ? chip : `${posology} · ${chip}`;
}

/** The lines that count, print and are sent: those with a name. */
export function namedItems(items: readonly EditorItem[]): EditorItem[] {
  return items.filter((item) => item.medicationName.trim() !== "");
}

/** The toast that stops a save, or null when it may go. */
export function saveCheck(mode: SaveMode, patient: Patient | null, date: string, items: readonly EditorItem[]): string | null {
  if (!patient) return "Sélectionnez un patient avant d'enregistrer l'ordonnance.";
  if (date === "") return "Renseignez la date de l'ordonnance.";
  if (mode !== "draft" && namedItems(items).length === 0) return "Ajoutez au moins un médicament à l'ordonnance.";
  return null;
}

export interface EditorFields {
  id: number | null;
  number: string;
  patient: Patient | null;
  date: string;
  diagnosis: string;
  notes: string;
  status: string;
  items: readonly EditorItem[];
}

/** What `save_prescription` receives for a save in `mode`. */
export function buildPrescriptionInput(fields: EditorFields, mode: SaveMode, profile: Profile): PrescriptionInput {
  return {
    id: fields.id,
    patientId: fields.patient ? fields.patient.id : 0,
    date: fields.date,
    diagnosis: trimmedOrNull(fields.diagnosis),
    notes: trimmedOrNull(fields.notes),
    status: mode === "draft" ? "draft" : "final",
    doctorSnapshot: doctorSnapshotOf(profile),
    items: namedItems(fields.items).map((item) => ({
      medicationId: item.medicationId,
      medicationName: item.medicationName,
      dci: textOrNull(item.dci),
      dosage: textOrNull(item.dosage),
      posology: textOrNull(item.posology),
      duration: textOrNull(item.duration),
      quantity: textOrNull(item.quantity),
      instructions: textOrNull(item.instructions),
    })),
  };
}

/** What a save would store of the fields, as text: equal for two forms that store the same prescription. */
export function prescriptionSignature(fields: EditorFields): string {
  return JSON.stringify({
    patientId: fields.patient ? fields.patient.id : null,
    date: fields.date,
    diagnosis: trimmedOrNull(fields.diagnosis),
    notes: trimmedOrNull(fields.notes),
    items: namedItems(fields.items).map((item) => [
      item.medicationId,
      item.medicationName.trim(),
      trimmedOrNull(item.dci),
      trimmedOrNull(item.dosage),
      trimmedOrNull(item.posology),
      trimmedOrNull(item.duration),
      trimmedOrNull(item.quantity),
      trimmedOrNull(item.instructions),
    ]),
  });
}

/** The detail the live preview draws; it carries no snapshot, so it shows the current profile. */
export function buildPreviewDetail(fields: EditorFields, today: string): PrescriptionDetail {
  return {
    prescription: {
      id: fields.id ?? 0,
      number: fields.number || "À attribuer",
      patientId: fields.patient ? fields.patient.id : 0,
      date: fields.date || today,
      diagnosis: trimmedOrNull(fields.diagnosis),
      notes: trimmedOrNull(fields.notes),
      status: fields.status,
      doctorSnapshot: null,
      createdAt: "",
      updatedAt: "",
    },
    patient: fields.patient ?? EMPTY_PATIENT,
    items: namedItems(fields.items).map((item, index) => ({
      id: -(index + 1),
      medicationId: item.medicationId,
      medicationName: item.medicationName,
      dci: textOrNull(item.dci),
      dosage: textOrNull(item.dosage),
      posology: textOrNull(item.posology),
      duration: textOrNull(item.duration),
      quantity: textOrNull(item.quantity),
      instructions: textOrNull(item.instructions),
      sortOrder: index,
    })),
  };
}
