// What both document editors share before a document is stored: the blank
// patient their preview shows while none is chosen, the profile frozen into a
// save, and the way an empty field is sent to the host.
import type { Patient, Profile } from "../api/types";

/** The patient the preview shows while none is chosen. */
export const EMPTY_PATIENT: Patient = Object.freeze({
  id: 0,
  firstName: "",
  lastName: "",
  clinicalRecord: null,
  birthDate: null,
  sex: null,
  phone: null,
  email: null,
  address: null,
  insurance: null,
  allergies: null,
  notes: null,
  createdAt: "",
  updatedAt: "",
  legacyId: null,
});

/** The profile frozen into a document: everything but the logo, which prints current. */
export function doctorSnapshotOf(profile: Profile): string {
  return JSON.stringify({ ...profile, logo: null });
}

/** The text without its outer blanks, or null when nothing is left. */
export function trimmedOrNull(text: string): string | null {
  const trimmed = text.trim();
  return trimmed === "" ? null : trimmed;
}

/** The text as typed, or null when empty. */
export function textOrNull(text: string): string | null {
  return text === "" ? null : text;
}
