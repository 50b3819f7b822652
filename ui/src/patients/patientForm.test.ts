import { describe, expect, it } from "vitest";
import { formToPatientInput, patientFormError, patientToForm } from "./patientForm";
import { patient } from "../../test/fixtures";

const STORED = patient({
  id: 7,
  birthDate: "1980-04-02",
  phone: "+216 20 111 222",
  createdAt: "2025-01-01 10:00:00",
  updatedAt: "2025-01-01 10:00:00",
});

describe("patientToForm", () => {
  it("should give every key as a text, empty for null fields and for no patient", () => {
    expect(patientToForm(STORED)).toEqual({
      firstName: "Amel",
      lastName: "Ben Salah",
      clinicalRecord: "",
      birthDate: "1980-04-02",
      sex: "",
      phone: "+216 20 111 222",
      email: "",
      address: "",
      insurance: "",
      allergies: "",
      notes: "",
    });
    expect(Object.values(patientToForm())).toEqual(Array(11).fill(""));
  });

  it("should keep the input's key order and read no extra key of a list row", () => {
    const row = { ...STORED, prescriptionCount: 3, lastVisit: "2025-02-01" };
    expect(Object.keys(patientToForm(row))).toEqual([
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
    ]);
  });
});

describe("formToPatientInput", () => {
  it("should send each empty optional field as null and blanks as typed", () => {
    const values = { ...patientToForm(STORED), firstName: "  Amel ", notes: "   ", phone: "" };
    expect(formToPatientInput(values)).toEqual({
      firstName: "  Amel ",
      lastName: "Ben Salah",
      clinicalRecord: null,
      birthDate: "1980-04-02",
      sex: null,
      phone: null,
      email: null,
      address: null,
      insurance: null,
      allergies: null,
      notes: "   ",
    });
  });
});

describe("patientFormError", () => {
  it.each([
    ["", "Ben Salah", "Le prénom et le nom sont obligatoires."],
    ["   ", "Ben Salah", "Le prénom et le nom sont obligatoires."],
    ["Amel", "\t", "Le prénom et le nom sont obligatoires."],
    ["Amel", "Ben Salah", null],
  ])("first name %j and last name %j give %j", (firstName, lastName, expected) => {
    expect(patientFormError({ ...patientToForm(), firstName, lastName })).toBe(expected);
  });
});
