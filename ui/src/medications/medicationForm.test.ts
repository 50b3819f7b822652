import { describe, expect, it } from "vitest";
import type { Medication } from "../api/types";
import { formToMedicationInput, isPriceText, medicationFormError, medicationToForm, priceFromText, referencesLabel, resultsFootnote } from "./medicationForm";

const ADDED: Medication = {
  id: 4,
  code: "",
  name: "AMOXICILLINE 500 mg Gélule Bt 20",
  dci: "AMOXICILLINE",
  category: "I",
  price: 4.5,
  refPrice: 3.95,
  ap: "",
  isCustom: true,
};

describe("medication form", () => {
  it("should start from the row's values, or from empty texts and zero prices", () => {
    expect(medicationToForm(ADDED)).toEqual({
      code: "",
      name: "AMOXICILLINE 500 mg Gélule Bt 20",
      dci: "AMOXICILLINE",
      category: "I",
      price: "4.5",
      refPrice: "3.95",
      ap: "",
    });
    expect(medicationToForm()).toEqual({ code: "", name: "", dci: "", category: "", price: "0", refPrice: "0", ap: "" });
  });

  it("should read the prices from their fields' texts when saving", () => {
    expect(formToMedicationInput({ ...medicationToForm(ADDED), price: "", refPrice: "12.5" })).toMatchObject({ price: 0, refPrice: 12.5 });
  });

  it.each([
    ["", 0],
    ["  ", 0],
    ["4.5", 4.5],
    ["-2", -2],
    ["0.001", 0.001],
    ["12,5", 12.5],
    [" 4,250 ", 4.25],
    ["12,", 12],
    ["1,2,3", 0],
    ["abc", 0],
  ])("priceFromText(%j) = %d", (text, expected) => {
    expect(priceFromText(text)).toBe(expected);
  });

  it.each([
    ["", true],
    ["12", true],
    ["12,", true],
    ["12,5", true],
    [" 0.75 ", true],
    [",5", true],
    ["-2", true],
    ["7.2 DT", false],
    ["1 000", false],
    ["12.5.1", false],
    ["1,2,3", false],
    ["1e3", false],
    ["--2", false],
  ])("isPriceText(%j) = %s", (text, expected) => {
    expect(isPriceText(text)).toBe(expected);
  });

  it("should refuse a blank name only", () => {
    expect(medicationFormError({ ...medicationToForm(), name: " \t" })).toBe("Le nom du médicament est obligatoire.");
    expect(medicationFormError({ ...medicationToForm(), name: "X" })).toBeNull();
  });

  it.each([
    [0, "0 références disponibles", "0 résultat pour votre recherche."],
    [1, "1 références disponibles", "1 résultat pour votre recherche."],
    [3345, "3\u202f345 références disponibles", "3345 résultats pour votre recherche."],
  ])("a total of %i reads %j and %j", (total, banner, footnote) => {
    expect([referencesLabel(total), resultsFootnote(total)]).toEqual([banner, footnote]);
  });
});
