// The command object: one method per host command, each making exactly one
// call and returning its promise unchanged (no retry, no cache, no
// transformation). List options fill only missing or null values with their
// defaults; the host bounds limit and offset itself.
import { emptyToNull } from "./errors";
import { invoke } from "./invoke";
import type {
  AuthStatus,
  CertificateDetail,
  CertificateInput,
  CertificateSummary,
  DataInfo,
  ImportPreview,
  ImportResult,
  ListPage,
  Medication,
  MedicationInput,
  Patient,
  PatientDetail,
  PatientInput,
  PatientListItem,
  PrescriptionDetail,
  PrescriptionInput,
  PrescriptionSummary,
  Profile,
  Stats,
} from "./types";

type Opt<T> = T | null | undefined;

export interface PatientListOptions {
  query?: string | null;
  limit?: number | null;
  offset?: number | null;
}

export interface MedicationListOptions extends PatientListOptions {
  category?: string | null;
}

export interface PrescriptionListOptions extends PatientListOptions {
  status?: string | null;
}

export interface CertificateListOptions extends PatientListOptions {
  kind?: string | null;
}

function or<T>(value: Opt<T>, fallback: T): T {
  return value === null || value === undefined ? fallback : value;
}

// The four optional texts go as null when blank; every other member, known
// to the host or not, is sent as given.
function normaliseMedication(input: MedicationInput): MedicationInput {
  return {
    ...input,
    code: emptyToNull(input.code),
    dci: emptyToNull(input.dci),
    category: emptyToNull(input.category),
    ap: emptyToNull(input.ap),
  };
}

export const api = {
  listPatients: (options: PatientListOptions) =>
    invoke<ListPage<PatientListItem>>("list_patients", {
      query: or(options.query, ""),
      limit: or(options.limit, 50),
      offset: or(options.offset, 0),
    }),
  // The dump goes as the file itself: the host reads its bytes as the `sql` text.
  previewPatientsSql: (file: Blob | ArrayBuffer) => invoke<ImportPreview>("preview_patients_sql", {}, { body: file }),
  importPatientsSql: (file: Blob | ArrayBuffer) => invoke<ImportResult>("import_patients_sql", {}, { body: file }),
  getPatient: (id: number) => invoke<PatientDetail>("get_patient", { id }),
  createPatient: (input: PatientInput) => invoke<Patient>("create_patient", { input }),
  updatePatient: (id: number, input: PatientInput) => invoke<Patient>("update_patient", { id, input }),
  deletePatient: (id: number) => invoke<null>("delete_patient", { id }),
  listMedications: (options: MedicationListOptions) =>
    invoke<ListPage<Medication>>("list_medications", {
      query: or(options.query, ""),
      category: or(options.category, ""),
      limit: or(options.limit, 50),
      offset: or(options.offset, 0),
    }),
  getMedication: (id: number) => invoke<Medication>("get_medication", { id }),
  createMedication: (input: MedicationInput) =>
    invoke<Medication>("create_medication", { input: normaliseMedication(input) }),
  updateMedication: (id: number, input: MedicationInput) =>
    invoke<Medication>("update_medication", { id, input: normaliseMedication(input) }),
  deleteMedication: (id: number) => invoke<null>("delete_medication", { id }),
  listPrescriptions: (options: PrescriptionListOptions) =>
    invoke<ListPage<PrescriptionSummary>>("list_prescriptions", {
      query: or(options.query, ""),
      status: or(options.status, ""),
      limit: or(options.limit, 20),
      offset: or(options.offset, 0),
    }),
  getPrescription: (id: number) => invoke<PrescriptionDetail>("get_prescription", { id }),
  savePrescription: (input: PrescriptionInput) => invoke<PrescriptionDetail>("save_prescription", { input }),
  duplicatePrescription: (id: number) => invoke<PrescriptionDetail>("duplicate_prescription", { id }),
  deletePrescription: (id: number) => invoke<null>("delete_prescription", { id }),
  listCertificates: (options: CertificateListOptions) =>
    invoke<ListPage<CertificateSummary>>("list_certificates", {
      query: or(options.query, ""),
      kind: or(options.kind, ""),
      limit: or(options.limit, 20),
      offset: or(options.offset, 0),
    }),
  getCertificate: (id: number) => invoke<CertificateDetail>("get_certificate", { id }),
  saveCertificate: (input: CertificateInput) => invoke<CertificateDetail>("save_certificate", { input }),
  duplicateCertificate: (id: number) => invoke<CertificateDetail>("duplicate_certificate", { id }),
  deleteCertificate: (id: number) => invoke<null>("delete_certificate", { id }),
  getStats: () => invoke<Stats>("get_stats", {}),
  getProfile: () => invoke<Profile>("get_profile", {}),
  saveProfile: (profile: Profile) => invoke<Profile>("save_profile", { profile }),
  getDataInfo: () => invoke<DataInfo>("get_data_info", {}),
  backupDatabase: () => invoke<string>("backup_database", {}),
  getAuthStatus: () => invoke<AuthStatus>("get_auth_status", {}),
  setupAuth: (method: string, secret: string) => invoke<AuthStatus>("setup_auth", { method, secret }),
  verifyAuth: (secret: string) => invoke<AuthStatus>("verify_auth", { secret }),
  changeAuth: (currentSecret: string, newMethod: string, newSecret: string) =>
    invoke<AuthStatus>("change_auth", { currentSecret, newMethod, newSecret }),
  disableAuth: (secret: string) => invoke<AuthStatus>("disable_auth", { secret }),
  setAutoLockMinutes: (minutes: number) => invoke<AuthStatus>("set_auto_lock_minutes", { minutes }),
};

export type Api = typeof api;
