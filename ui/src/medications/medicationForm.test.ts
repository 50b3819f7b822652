import { describe, expect, it } from "vitest";
import type { Medication } from "../api/types";
import {
  formToMedicationInput,
  isPriceText,
  medicationFormError,
  medicationToForm,
  priceFromText,
  priceToText,
  referencesLabel,
  resultsFootnote,
} from "./medicationForm";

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
  it("should start from the row's values with decimal commas, or from empty fields", () => {
    expect(medicationToForm(ADDED)).toEqual({
      code: "",
      name: "AMOXICILLINE 500 mg Gélule Bt 20",
      dci: "AMOXICILLINE",
      category: "I",
      price: "4,5",
      refPrice: "3,95",
      ap: "",
    });
    expect(medicationToForm()).toEqual({ code: "", name: "", dci: "", category: "", price: "", refPrice: "", ap: "" });
    expect(medicationToForm({ ...ADDED, price: 0, refPrice: 1234.125 })).toMatchObject({ price: "0", refPrice: "1234,125" });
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
    ["1 234,5", 1234.5],
    ["12 500", 12500],
    ["1\u00a0234,5", 1234.5],
    ["1\u202f234,5", 1234.5],
    ["1 234 567.25", 1234567.25],
    ["1 ", 1],
    ["7.2 DT", 0],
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
    ["1 ", true],
    ["1 2", true],
    ["1 234,5", true],
    ["12 500", true],
    ["1\u00a0234", true],
    ["1\u202f234,5", true],
    ["7.2 DT", false],
    ["1 234,5 6", false],
    ["1,5 000", false],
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
    [12.5, "12,5"],
    [0, "0"],
    [null, ""],
  ])("priceToText(%j) = %j", (price, text) => {
    expect(priceToText(price)).toBe(text);
  });

  it.each([
    [0, "0 référence disponible", "0 résultat pour votre recherche."],
    [1, "1 référence disponible", "1 résultat pour votre recherche."],
    [2, "2 références disponibles", "2 résultats pour votre recherche."],
    [3345, "3\u202f345 références disponibles", "3345 résultats pour votre recherche."],
  ])("a total of %i reads %j and %j", (total, banner, footnote) => {
    expect([referencesLabel(total), resultsFootnote(total)]).toEqual([banner, footnote]);
  });
});
