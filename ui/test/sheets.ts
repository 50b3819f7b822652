// The documents the printed sheets are drawn from, shared by the tests of
// the sheets and of their parts.
import { DEFAULT_PROFILE } from "../src/api/profile";
import type { Certificate, CertificateDetail, Patient, PrescriptionDetail, PrescriptionItem, Profile } from "../src/api/types";
import { patient } from "./fixtures";

/** The profile as it stands in the settings: A4, with a logo, an accent and a footer of its own. */
export const CURRENT: Profile = {
  ...DEFAULT_PROFILE,
  doctorName: "Dr Karim Haddad",
  specialty: "Médecine générale",
  logo: "data:image/png;base64,AAAA",
  paperSize: "A4",
  accentColor: "#123456",
  footer: "Pied actuel",
};

/** The profile a document was stored under, before the settings changed: A5, another doctor, accent and footer, no logo. */
export const EARLIER_SNAPSHOT = JSON.stringify({ ...CURRENT, doctorName: "Dr Ancien", paperSize: "A5", accentColor: "#aa0000", footer: "Pied ancien", logo: null });

export const PATIENT = patient({ id: 3, phone: "22 333 444" });

export function item(id: number, medicationName: string, extra: Partial<PrescriptionItem> = {}): PrescriptionItem {
  return {
    id,
    medicationId: null,
    medicationName,
    dci: null,
    dosage: null,
    posology: null,
    duration: null,
    quantity: null,
    instructions: null,
    sortOrder: id,
    ...extra,
  };
}

export function prescription(over: Partial<PrescriptionDetail["prescription"]> = {}, items: PrescriptionItem[] = [], patient = PATIENT): PrescriptionDetail {
  return {
    prescription: {
      id: 7,
      number: "ORD-2025-0007",
      patientId: 3,
      date: "2025-03-05",
      diagnosis: null,
      notes: null,
      status: "final",
      doctorSnapshot: null,
      createdAt: "",
      updatedAt: "",
      ...over,
    },
    patient,
    items,
  };
}

export function certificate(over: Partial<Certificate> = {}, patient: Patient = PATIENT): CertificateDetail {
  return {
    certificate: {
      id: 9,
      number: "CERT-2025-0002",
      patientId: 3,
      kind: "repos",
      date: "2025-03-05",
      startDate: "2025-03-05",
      endDate: "2025-03-07",
      days: 3,
      reason: null,
      notes: null,
      doctorSnapshot: null,
      createdAt: "",
      updatedAt: "",
      ...over,
    },
    patient,
  };
}

/** The text of the first element under `root` that matches `selector`, or null. */
export const text = (root: ParentNode, selector: string) => root.querySelector(selector)?.textContent ?? null;
