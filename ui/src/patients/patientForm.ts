// The patient dialog's values and the input it sends. The form holds texts
// only; blanks are left for the host to trim, and only an empty optional
// field is turned into null here.
import type { Patient, PatientFields, PatientInput, PatientListItem } from "../api/types";

export const PATIENT_FORM_KEYS = [
  "firstName",
  "lastName",
  "clinicalRecord",
  "birthDate",
  "sex",
  "phone",
  "email",
  "address",
  "insurance",
  "allergies",
  "notes",
] as const satisfies readonly (keyof PatientFields)[];

export type PatientFormKey = (typeof PATIENT_FORM_KEYS)[number];

// A field of the record that the form forgot fails the build here.
const everyFieldHasItsKey: [Exclude<keyof PatientFields, PatientFormKey>] extends [never] ? true : never = true;
void everyFieldHasItsKey;
export type PatientFormValues = Record<PatientFormKey, string>;

const OPTIONAL_KEYS = PATIENT_FORM_KEYS.filter((key) => key !== "firstName" && key !== "lastName");

/** The dialog's values for a patient (or for a new one): every value a text, "" when missing. */
export function patientToForm(patient?: Patient | PatientListItem | null): PatientFormValues {
  const values = {} as PatientFormValues;
  for (const key of PATIENT_FORM_KEYS) {
    const value = patient ? patient[key] : null;
    values[key] = value ?? "";
  }
  return values;
}

/** The page's own refusal, or null when both names hold more than blanks. */
export function patientFormError(values: PatientFormValues): string | null {
  if (values.firstName.trim() === "" || values.lastName.trim() === "") {
    return "Le prénom et le nom sont obligatoires.";
  }
  return null;
}

/** The input to send: the values as typed, each empty optional field as null. */
export function formToPatientInput(values: PatientFormValues): PatientInput {
  const input: PatientInput = { firstName: values.firstName, lastName: values.lastName };
  for (const key of OPTIONAL_KEYS) {
    input[key] = values[key] === "" ? null : values[key];
  }
  return input;
}
