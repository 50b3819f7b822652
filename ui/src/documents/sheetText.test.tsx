// The texts of the printed sheets; the age cell is read off both sheets
// that print it.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { render } from "@testing-library/react";
import type { Patient } from "../api/types";
import { CURRENT, PATIENT, certificate, item, prescription } from "../../test/sheets";
import { CertificateSheet } from "./CertificateSheet";
import { PrescriptionSheet } from "./PrescriptionSheet";
import { civilityLabel, daysLabel, posologyLine } from "./sheetText";

describe("small labels", () => {
  it.each([
    ["M", "M."],
    ["F", "Mme"],
    [null, "M./Mme"],
    ["f", "M./Mme"],
  ])("should call the sex %s %s", (sex, label) => {
    expect(civilityLabel(sex)).toBe(label);
  });

  it.each([
    [0, "0 jour"],
    [1, "1 jour"],
    [3, "3 jours"],
  ])("should write %i days as %s", (days, label) => {
    expect(daysLabel(days)).toBe(label);
  });

  it.each([
    ["only a duration", { duration: "7 jours" }, "Durée : 7 jours"],
    ["every part", { dosage: "500 mg", posology: "1-0-1", duration: "7 jours", quantity: "2 boîtes" }, "500 mg  ·  1-0-1  ·  Durée : 7 jours  ·  Quantité : 2 boîtes"],
    ["nothing", {}, ""],
  ])("should build the posology line of an item with %s", (_name, extra, line) => {
    expect(posologyLine(item(1, "X", extra))).toBe(line);
  });
});

describe("the age on a sheet", () => {
  // Printed again two years on, a sheet still gives the age its patient had on the document's date.
  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date("2026-07-01T12:00:00"));
  });
  afterEach(() => {
    vi.useRealTimers();
  });
  const born: Patient = { ...PATIENT, birthDate: "2000-03-06", sex: "F" };
  const ageOf = (root: ParentNode) =>
    [...root.querySelectorAll(".sheet-patient > div")].find((cell) => cell.querySelector(".sheet-label")?.textContent === "Âge")?.querySelector("strong")?.textContent;

  it.each([
    ["the day before the birthday", "2024-03-05", "23 ans"],
    ["on the birthday", "2024-03-06", "24 ans"],
    ["the birth day itself", "2000-03-06", "0 ans"],
    ["a date before the birth", "1999-12-31", "—"],
  ])("should count the age to the document's date, %s", (_name, date, age) => {
    const paper = render(<PrescriptionSheet detail={prescription({ date }, [], born)} profile={CURRENT} />);
    expect(ageOf(paper.container)).toBe(age);
    paper.unmount();
    const cert = render(<CertificateSheet detail={certificate({ date }, born)} profile={CURRENT} />);
    expect(ageOf(cert.container)).toBe(age);
  });

  it("should count to today a document that has no readable date", () => {
    const { container } = render(<PrescriptionSheet detail={prescription({ date: "" }, [], born)} profile={CURRENT} />);
    expect(ageOf(container)).toBe("26 ans");
  });
});
