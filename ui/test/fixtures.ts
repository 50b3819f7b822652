// Tiny records shared by the page's tests: whole records with blank optional
// fields, where a test gives only what it is about, so that a field added to a
// record is added here once rather than in every test that needs one.
import type { AuthStatus, Patient, PatientListItem, PrescriptionDetail, Profile } from "../src/api/types";
import { DEFAULT_PROFILE } from "../src/api/profile";
import { EMPTY_PATIENT } from "../src/documents/documentDraft";

export function status(overrides: Partial<AuthStatus> = {}): AuthStatus {
  return {
    configured: true,
    enabled: true,
    method: "pin",
    failedAttempts: 0,
    lockedUntil: null,
    lockoutRemainingSeconds: 0,
    autoLockMinutes: 10,
    ...overrides,
  };
}

export const NO_PROTECTION = status({ configured: false, enabled: false, method: null });
export const SWITCHED_OFF = status({ enabled: false });

export function profile(overrides: Partial<Profile> = {}): Profile {
  return { ...DEFAULT_PROFILE, ...overrides };
}

/** A patient "Amel Ben Salah" (id 1) with every optional field null and empty timestamps. */
export function patient(overrides: Partial<Patient> = {}): Patient {
  return { ...EMPTY_PATIENT, id: 1, firstName: "Amel", lastName: "Ben Salah", ...overrides };
}

/** A row of the patient list: `patient()` never prescribed for and never seen. */
export function patientListItem(overrides: Partial<PatientListItem> = {}): PatientListItem {
  return { ...patient(), prescriptionCount: 0, lastVisit: null, ...overrides };
}

const PATIENT = patient({ sex: "F", createdAt: "2025-01-01 10:00:00", updatedAt: "2025-01-01 10:00:00" });

export function prescriptionDetail(doctorSnapshot: string | null): PrescriptionDetail {
  return {
    prescription: {
      id: 40,
      number: "ORD-2025-0001",
      patientId: 1,
      date: "2025-03-05",
      diagnosis: null,
      notes: null,
      status: "final",
      doctorSnapshot,
      createdAt: "2025-03-05 10:00:00",
      updatedAt: "2025-03-05 10:00:00",
    },
    patient: PATIENT,
    items: [],
  };
}

/**
 * Answers for the screens a test passes through on its way (the dashboard,
 * the lists, the data card) in a practice with nothing stored yet; a test
 * spreads its own handlers after them.
 */
export function emptyPractice(): Record<string, () => unknown> {
  const empty = () => ({ items: [], total: 0 });
  return {
    get_stats: () => ({ patientCount: 0, prescriptionCount: 0, certificateCount: 0, todayCount: 0, medicationCount: 0, recent: [] }),
    list_patients: empty,
    list_medications: empty,
    list_prescriptions: empty,
    list_certificates: empty,
    get_data_info: () => ({ dbPath: "/data/tressolane.db", dbSize: 0, backupDir: "/data/backups", patientCount: 0, prescriptionCount: 0, certificateCount: 0, medicationCount: 0 }),
  };
}
