import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  ageInYears,
  ageLabel,
  formatDateLong,
  formatDateShort,
  formatFileSize,
  formatPrice,
  fullName,
  initialsOf,
  nameParts,
  parseIsoDate,
  patientSummary,
  relativeVisit,
  sexLabel,
  todayIso,
} from "./format";

describe("names", () => {
  it.each([
    ["Amel", "Ben Salah", "Amel Ben Salah"],
    ["Amel", "", "Amel"],
    ["", "Ben Salah", "Ben Salah"],
    ["", "", ""],
    ["  Amel ", " Ben  ", "Amel   Ben"],
  ])("fullName(%j, %j) = %j", (firstName, lastName, expected) => {
    expect(fullName({ firstName, lastName })).toBe(expected);
  });

  it.each([
    ["  amel ", "ben salah", "AB"],
    ["  ", " ", "?"],
    [" ", "trabelsi", "T"],
    ["élise", "", "É"],
  ])("initialsOf(%j, %j) = %j", (firstName, lastName, expected) => {
    expect(initialsOf({ firstName, lastName })).toBe(expected);
  });

  it.each([
    ["Amel Ben Salah", { firstName: "Amel", lastName: "Ben Salah" }],
    ["Amel", { firstName: "Amel", lastName: "" }],
    ["  Amel  ", { firstName: "Amel", lastName: "" }],
    ["", { firstName: "", lastName: "" }],
  ])("nameParts(%j)", (name, parts) => {
    expect(nameParts(name)).toEqual(parts);
  });
});

describe("dates", () => {
  it("should read the leading calendar date of a text", () => {
    const stamp = parseIsoDate("2025-03-05T10:20:30Z");
    expect([stamp?.getFullYear(), stamp?.getMonth(), stamp?.getDate()]).toEqual([2025, 2, 5]);
    const overflow = parseIsoDate("2025-02-30");
    expect([overflow?.getMonth(), overflow?.getDate()]).toEqual([2, 2]);
    const early = parseIsoDate("0099-01-01");
    expect(early?.getFullYear()).toBe(99);
    expect(parseIsoDate("05/03/2025")).toBeNull();
    expect(parseIsoDate("")).toBeNull();
    expect(parseIsoDate(null)).toBeNull();
  });

  it.each([
    ["2025-03-05", "05 mars 2025", "05/03/2025"],
    ["2024-12-31", "31 décembre 2024", "31/12/2024"],
    [null, "—", "—"],
    ["mars", "—", "—"],
  ])("formats %j as %j and %j", (text, long, short) => {
    expect(formatDateLong(text)).toBe(long);
    expect(formatDateShort(text)).toBe(short);
  });
});

describe("values tied to today", () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it.each([
    ["2025-03-05T12:00:00", "2000-03-06", 24, "24 ans"],
    ["2025-03-06T12:00:00", "2000-03-06", 25, "25 ans"],
    ["2025-03-05T12:00:00", "2025-01-01", 0, "0 ans"],
    ["2025-03-05T12:00:00", "2024-03-05", 1, "1 ans"],
    ["2025-03-05T12:00:00", "2025-03-06", null, "Âge non renseigné"],
    ["2025-03-05T12:00:00", "1885-03-05", null, "Âge non renseigné"],
    ["2025-03-05T12:00:00", "1885-03-06", 139, "139 ans"],
    ["2025-03-05T12:00:00", null, null, "Âge non renseigné"],
  ])("on %s a birth date of %j is %j", (now, birth, years, label) => {
    vi.setSystemTime(new Date(now));
    expect(ageInYears(birth)).toBe(years);
    expect(ageLabel(birth)).toBe(label);
  });

  it.each([
    ["2025-03-05", "Aujourd'hui"],
    ["2025-03-20", "Aujourd'hui"],
    ["2025-03-04", "Hier"],
    ["2025-02-04", "Il y a 29 jours"],
    ["2025-01-19", "Il y a 2 mois"],
    ["2024-01-30", "Il y a 1 an(s)"],
    [null, "Jamais"],
  ])("relativeVisit(%j)", (date, expected) => {
    vi.setSystemTime(new Date(2025, 2, 5, 9, 30));
    expect(relativeVisit(date)).toBe(expected);
  });

  it("should write today's local date zero-padded", () => {
    vi.setSystemTime(new Date(2025, 0, 7, 23, 59));
    expect(todayIso()).toBe("2025-01-07");
  });

  it.each([
    [{ firstName: "A", lastName: "B", clinicalRecord: "123", phone: null, birthDate: "1985-01-01" }, "Fiche clinique 123 · 40 ans"],
    [{ firstName: "A", lastName: "B", clinicalRecord: "", phone: "71 000 000", birthDate: null }, "71 000 000"],
    [{ firstName: "A", lastName: "B" }, ""],
  ])("patientSummary %#", (person, expected) => {
    vi.setSystemTime(new Date(2025, 2, 5));
    expect(patientSummary(person)).toBe(expected);
  });
});

describe("sexes, prices and sizes", () => {
  it.each([
    ["M", "Homme"],
    ["F", "Femme"],
    ["m", "—"],
    ["", "—"],
    [null, "—"],
  ])("sexLabel(%j) = %j", (sex, expected) => {
    expect(sexLabel(sex)).toBe(expected);
  });

  it.each([
    [0, "0,000 DT"],
    [4.5, "4,500 DT"],
    [1234.5678, "1\u202f234,568 DT"],
    [1234567, "1\u202f234\u202f567,000 DT"],
  ])("formatPrice(%j) = %j", (amount, expected) => {
    expect(formatPrice(amount)).toBe(expected);
  });

  it.each([
    [0, "0 Ko"],
    [null, "0 Ko"],
    [400, "0 Ko"],
    [512, "1 Ko"],
    [1_048_575, "1024 Ko"],
    [1_048_576, "1,0 Mo"],
    [1_572_864, "1,5 Mo"],
    [2_002_000, "1,9 Mo"],
    [1_048_576 * 1536, "1\u202f536,0 Mo"],
  ])("formatFileSize(%j) = %j", (bytes, expected) => {
    expect(formatFileSize(bytes)).toBe(expected);
  });
});
