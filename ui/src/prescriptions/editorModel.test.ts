import { describe, expect, it } from "vitest";
import { DEFAULT_PROFILE } from "../api/profile";
import type { Patient } from "../api/types";
import { EMPTY_PATIENT } from "../documents/documentDraft";
import {
  applyChip,
  buildPrescriptionInput,
  buildPreviewDetail,
  extractDosage,
  itemFromFreeText,
  moveItem,
  saveCheck,
  toEditorItem,
  type EditorFields,
  type EditorItem,
} from "./editorModel";

function line(key: string, medicationName: string, over: Partial<EditorItem> = {}): EditorItem {
  return { key, medicationId: null, medicationName, dci: "", dosage: "", posology: "", duration: "", quantity: "", instructions: "", ...over };
}

const PATIENT: Patient = { ...EMPTY_PATIENT, id: 5, firstName: "Amel", lastName: "Ben Salah" };

function fields(over: Partial<EditorFields> = {}): EditorFields {
  return { id: null, number: "", patient: PATIENT, date: "2025-03-05", diagnosis: "", notes: "", status: "final", items: [], ...over };
}

describe("extractDosage", () => {
  it.each([
    ["Amoxil 500mg gélules", "500mg"],
    ["Augmentin 1 g sachet", "1 g"],
    ["Sirop 2,5 ML", "2,5 ML"],
    ["Vitamine D 100000 UI", "100000 UI"],
    ["Doliprane", ""],
    ["Lot 500mgx", ""],
    ["Bétadine 10% solution", "10%"],
    ["Eau oxygénée 3 %", "3 %"],
    ["Doliprane 2 gélules", ""],
    ["Paracétamol 1 gélule", ""],
    ["Paracétamol 1 gélule 500 mg", "500 mg"],
    ["Vitamine D3 100 000 UI", "100 000 UI"],
    ["Vitamine D3 100\u00a0000 UI", "100\u00a0000 UI"],
    ["Vitamine D3 1\u202f000\u202f000 UI", "1\u202f000\u202f000 UI"],
    ["Vitamine D3", ""],
    ["Sirop 5 mg/ml", "5 mg"],
    ["Solution 0,5 ml", "0,5 ml"],
    ["Amoxil 500 mg", "500 mg"],
    ["Lot 2 mgб", ""],
    ["Lot 2 mg٣", ""],
  ])("should find the strength of %s", (name, dosage) => {
    expect(extractDosage(name)).toBe(dosage);
  });
});

describe("lines", () => {
  const items = [line("a", "A"), line("b", "B"), line("c", "C")];
  const order = (list: EditorItem[]) => list.map((i) => i.key).join("");

  it.each([
    ["a", -1, "abc"],
    ["c", 1, "abc"],
    ["b", -1, "bac"],
    ["b", 1, "acb"],
  ] as const)("should move line %s by %i to %s", (key, offset, result) => {
    expect(order(moveItem(items, key, offset))).toBe(result);
  });

  it.each([
    ["1 comprimé", "Matin et soir", "1 comprimé · Matin et soir"],
    ["", "Matin et soir", "Matin et soir"],
  ])("should apply a chip to the posology %j", (posology, chip, result) => {
    expect(applyChip(posology, chip)).toBe(result);
  });

  it("should give a stored line a new key and empty texts for its nulls", () => {
    const stored = { id: 3, medicationId: 9, medicationName: "Amoxil", dci: null, dosage: "500 mg", posology: null, duration: null, quantity: null, instructions: null, sortOrder: 0 };
    const a = toEditorItem(stored);
    const b = toEditorItem(stored);
    expect(a).toMatchObject({ medicationId: 9, medicationName: "Amoxil", dci: "", dosage: "500 mg", posology: "" });
    expect(a.key).not.toBe(b.key);
  });

  it("should make a free line with no medication and the dosage of its text", () => {
    expect(itemFromFreeText("Paracétamol 1 g")).toMatchObject({ medicationId: null, medicationName: "Paracétamol 1 g", dci: "", dosage: "1 g" });
  });
});

describe("saveCheck", () => {
  it.each([
    ["no patient", "save", fields({ patient: null, date: "" }), "Sélectionnez un patient avant d'enregistrer l'ordonnance."],
    ["no date", "save", fields({ date: "" }), "Renseignez la date de l'ordonnance."],
    ["no named line", "save", fields({ items: [line("a", "  ")] }), "Ajoutez au moins un médicament à l'ordonnance."],
    ["no named line, printing", "print", fields(), "Ajoutez au moins un médicament à l'ordonnance."],
    ["a draft without lines", "draft", fields(), null],
    ["a line", "save", fields({ items: [line("a", "A")] }), null],
  ] as const)("should check %s", (_name, mode, f, message) => {
    expect(saveCheck(mode, f.patient, f.date, f.items)).toBe(message);
  });
});

describe("buildPrescriptionInput", () => {
  it("should send the named lines with nulls for empty texts, trimmed advice, the status of the mode and a snapshot without logo", () => {
    const profile = { ...DEFAULT_PROFILE, doctorName: "Dr K", logo: "data:image/png;base64,AA" };
    const input = buildPrescriptionInput(
      fields({
        id: 12,
        diagnosis: "  Angine ",
        notes: "   ",
        items: [line("a", " Amoxil ", { medicationId: 4, dci: "Amoxicilline", posology: "1-0-1" }), line("b", "  ")],
      }),
      "draft",
      profile,
    );
    expect(input).toEqual({
      id: 12,
      patientId: 5,
      date: "2025-03-05",
      diagnosis: "Angine",
      notes: null,
      status: "draft",
      doctorSnapshot: JSON.stringify({ ...profile, logo: null }),
      items: [
        {
          medicationId: 4,
          medicationName: " Amoxil ",
          dci: "Amoxicilline",
          dosage: null,
          posology: "1-0-1",
          duration: null,
          quantity: null,
          instructions: null,
        },
      ],
    });
    expect(buildPrescriptionInput(fields(), "print", profile).status).toBe("final");
    expect(buildPrescriptionInput(fields(), "save", profile).id).toBeNull();
  });
});

describe("buildPreviewDetail", () => {
  it("should preview an unsaved prescription under no snapshot, numbered À attribuer, with negative line ids", () => {
    const detail = buildPreviewDetail(fields({ patient: null, date: "", items: [line("a", "A"), line("b", " "), line("c", "C", { dosage: "5 mg" })] }), "2025-06-01");
    expect(detail.prescription).toMatchObject({ id: 0, number: "À attribuer", patientId: 0, date: "2025-06-01", doctorSnapshot: null, diagnosis: null });
    expect(detail.patient).toBe(EMPTY_PATIENT);
    expect(detail.items.map((i) => [i.id, i.sortOrder, i.medicationName, i.dosage])).toEqual([
      [-1, 0, "A", null],
      [-2, 1, "C", "5 mg"],
    ]);
  });
});
