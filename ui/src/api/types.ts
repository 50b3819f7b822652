// The records that cross the bridge, as the host writes them (keys in camelCase,
// in the host's order). Whole numbers are plain numbers on the page.

export interface ListPage<T> {
  items: T[];
  total: number;
}

/** What the patient form edits, as the host stores it. */
export interface PatientFields {
  firstName: string;
  lastName: string;
  clinicalRecord: string | null;
  birthDate: string | null;
  sex: string | null;
  phone: string | null;
  email: string | null;
  address: string | null;
  insurance: string | null;
  allergies: string | null;
  notes: string | null;
}

/** A stored patient: what the form edits, with what the store adds around it. */
export interface Patient extends PatientFields {
  id: number;
  createdAt: string;
  updatedAt: string;
  legacyId: string | null;
}

export interface PatientListItem extends Patient {
  prescriptionCount: number;
  lastVisit: string | null;
}

/** What the form sends: both names, and any of the other fields. */
export type PatientInput = Pick<PatientFields, "firstName" | "lastName"> &
  Partial<Omit<PatientFields, "firstName" | "lastName">>;

export interface PrescriptionSummary {
  id: number;
  number: string;
  patientId: number;
  patientName: string;
  patientSex: string | null;
  date: string;
  diagnosis: string | null;
  status: string;
  itemCount: number;
  createdAt: string;
}

export interface CertificateSummary {
  id: number;
  number: string;
  patientId: number;
  patientName: string;
  patientSex: string | null;
  kind: string;
  date: string;
  startDate: string | null;
  endDate: string | null;
  days: number;
  reason: string | null;
  createdAt: string;
}

export interface PatientDetail {
  patient: Patient;
  prescriptions: PrescriptionSummary[];
  certificates: CertificateSummary[];
}

export interface Medication {
  id: number;
  code: string;
  name: string;
  dci: string;
  category: string;
  price: number;
  refPrice: number;
  ap: string;
  isCustom: boolean;
}

export interface MedicationInput {
  code?: string | null;
  name: string;
  dci?: string | null;
  category?: string | null;
  price?: number | null;
  refPrice?: number | null;
  ap?: string | null;
}

export type PrescriptionStatus = "draft" | "final";

export interface Prescription {
  id: number;
  number: string;
  patientId: number;
  date: string;
  diagnosis: string | null;
  notes: string | null;
  status: string;
  doctorSnapshot: string | null;
  createdAt: string;
  updatedAt: string;
}

export interface PrescriptionItem {
  id: number;
  medicationId: number | null;
  medicationName: string;
  dci: string | null;
  dosage: string | null;
  posology: string | null;
  duration: string | null;
  quantity: string | null;
  instructions: string | null;
  sortOrder: number;
}

export interface PrescriptionDetail {
  prescription: Prescription;
  patient: Patient;
  items: PrescriptionItem[];
}

export interface PrescriptionItemInput {
  medicationId?: number | null;
  medicationName: string;
  dci?: string | null;
  dosage?: string | null;
  posology?: string | null;
  duration?: string | null;
  quantity?: string | null;
  instructions?: string | null;
}

export interface PrescriptionInput {
  id?: number | null;
  patientId: number;
  date: string;
  diagnosis?: string | null;
  notes?: string | null;
  status: string;
  doctorSnapshot?: string | null;
  items: PrescriptionItemInput[];
}

export type CertificateKind = "presence" | "repos";

export interface Certificate {
  id: number;
  number: string;
  patientId: number;
  kind: string;
  date: string;
  startDate: string | null;
  endDate: string | null;
  days: number;
  reason: string | null;
  notes: string | null;
  doctorSnapshot: string | null;
  createdAt: string;
  updatedAt: string;
}

export interface CertificateDetail {
  certificate: Certificate;
  patient: Patient;
}

export interface CertificateInput {
  id?: number | null;
  patientId: number;
  kind: string;
  date: string;
  startDate?: string | null;
  endDate?: string | null;
  reason?: string | null;
  notes?: string | null;
  doctorSnapshot?: string | null;
}

export interface Stats {
  patientCount: number;
  prescriptionCount: number;
  certificateCount: number;
  todayCount: number;
  medicationCount: number;
  recent: PrescriptionSummary[];
}

export interface Profile {
  doctorName: string;
  specialty: string;
  clinic: string;
  address: string;
  phone: string;
  email: string;
  license: string;
  logo: string | null;
  footer: string;
  paperSize: string;
  accentColor: string;
  showPrices: boolean;
  defaultInstructions: string;
}

export interface DataInfo {
  dbPath: string;
  dbSize: number;
  backupDir: string;
  medicationCount: number;
  patientCount: number;
  prescriptionCount: number;
  certificateCount: number;
  /** What stops a backup in `backupDir` (a link to a disk not plugged in), or null. */
  backupDirProblem: string | null;
}

export type ProtectionMethod = "pin" | "password";

export interface AuthStatus {
  configured: boolean;
  enabled: boolean;
  method: string | null;
  failedAttempts: number;
  lockedUntil: string | null;
  lockoutRemainingSeconds: number;
  autoLockMinutes: number;
}

export interface ImportPreview {
  total: number;
  newCount: number;
  updateCount: number;
  duplicateNames: number;
  incompleteNames: number;
  invalidDates: number;
  /** Rows whose legacy id a stored patient holds who is someone else. */
  reusedLegacyIds: number;
  keptEdits: number;
  conflicts: number;
  linkedByIdentity: number;
  toReview: number;
  notes: string[];
}

export interface ImportResult {
  total: number;
  inserted: number;
  updated: number;
  duplicateNames: number;
  incompleteNames: number;
  invalidDates: number;
  backupPath: string;
  keptEdits: number;
  conflicts: number;
  linkedByIdentity: number;
  toReview: number;
  notes: string[];
}
