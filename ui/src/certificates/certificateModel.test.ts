import { afterEach, describe, expect, it } from "vitest";
import { DEFAULT_PROFILE } from "../api/profile";
import type { CertificateDetail } from "../api/types";
import {
  addDays,
  buildCertificateInput,
  buildPreviewDetail,
  canPrint,
  fieldsFromDetail,
  newCertificateFields,
  restDays,
  saveCheck,
  withQuickDuration,
  withStart,
  type CertificateFields,
} from "./certificateModel";
import { patient } from "../../test/fixtures";

const TODAY = "2025-03-10";

const PATIENT = patient({ id: 7, sex: "F" });

function fields(overrides: Partial<CertificateFields> = {}): CertificateFields {
  return { ...newCertificateFields(TODAY), patient: PATIENT, ...overrides };
}

function stored(overrides: Partial<CertificateDetail["certificate"]> = {}): CertificateDetail {
  return {
    certificate: {
      id: 12,
      number: "CERT-2025-0012",
      patientId: 7,
      kind: "repos",
      date: "2025-03-05",
      startDate: null,
      endDate: null,
      days: 0,
      reason: null,
      notes: null,
      doctorSnapshot: null,
      createdAt: "2025-03-05 10:00:00",
      updatedAt: "2025-03-05 10:00:00",
      ...overrides,
    },
    patient: PATIENT,
  };
}

const originalTz = process.env.TZ;
afterEach(() => {
  process.env.TZ = originalTz;
});

describe("certificate dates", () => {
  it("should add days across month and year ends and leave an unreadable text alone", () => {
    const cases: Array<[string, number, string]> = [
      ["2025-03-10", 2, "2025-03-12"],
      ["2025-02-27", 2, "2025-03-01"],
      ["2024-02-28", 1, "2024-02-29"],
      ["2025-12-31", 1, "2026-01-01"],
      ["2025-03-10", -1, "2025-03-09"],
      ["", 2, ""],
      ["10/03/2025", 2, "10/03/2025"],
    ];
    for (const [iso, n, expected] of cases) expect(addDays(iso, n), `${iso} + ${n}`).toBe(expected);
  });

  it("should count rest days with both ends included, and 0 when the period cannot hold", () => {
    const cases: Array<[string, string, string, number]> = [
      ["repos", "2025-03-10", "2025-03-10", 1],
      ["repos", "2025-03-10", "2025-03-12", 3],
      ["repos", "2025-03-12", "2025-03-10", 0],
      ["repos", "", "2025-03-10", 0],
      ["repos", "2025-03-10", "", 0],
      ["presence", "2025-03-10", "2025-03-12", 0],
    ];
    for (const [kind, start, end, days] of cases) expect(restDays(kind, start, end), `${kind} ${start}..${end}`).toBe(days);
  });

  it("should count a rest across a clock change by calendar days", () => {
    process.env.TZ = "Europe/Paris";
    // 30 March 2025 has 23 hours in Paris, 26 October 25.
    expect(restDays("repos", "2025-03-29", "2025-03-31")).toBe(3);
    expect(restDays("repos", "2025-10-25", "2025-10-27")).toBe(3);
    expect(addDays("2025-03-29", 2)).toBe("2025-03-31");
  });
});

describe("certificate editing rules", () => {
  it("should open a new certificate as a three-day rest from today", () => {
    const fresh = newCertificateFields(TODAY);
    expect(fresh).toMatchObject({ kind: "repos", date: TODAY, startDate: TODAY, endDate: "2025-03-12", patient: null });
    expect(restDays(fresh.kind, fresh.startDate, fresh.endDate)).toBe(3);
  });

  it("should keep the rest's length when the start moves, and fall back to three days", () => {
    const fiveDays = fields({ startDate: "2025-03-10", endDate: "2025-03-14" });
    expect(withStart(fiveDays, "2025-03-20")).toMatchObject({ startDate: "2025-03-20", endDate: "2025-03-24" });
    const invalid = fields({ startDate: "2025-03-10", endDate: "2025-03-01" });
    expect(withStart(invalid, "2025-03-20")).toMatchObject({ startDate: "2025-03-20", endDate: "2025-03-22" });
    expect(withStart(fiveDays, "")).toMatchObject({ startDate: "", endDate: "2025-03-14" });
  });

  it("should set the end from a quick duration, from today when the start is empty", () => {
    expect(withQuickDuration(fields({ startDate: "2025-04-01" }), 7, TODAY)).toMatchObject({
      startDate: "2025-04-01",
      endDate: "2025-04-07",
    });
    const noStart = withQuickDuration(fields({ startDate: "" }), 7, TODAY);
    expect(noStart).toMatchObject({ startDate: "", endDate: "2025-03-16" });
    expect(restDays(noStart.kind, noStart.startDate, noStart.endDate)).toBe(0);
  });

  it("should propose three days from the date of a certificate stored without a period", () => {
    const presence = fieldsFromDetail(stored({ kind: "presence" }), PATIENT);
    expect(presence).toMatchObject({ kind: "presence", startDate: "2025-03-05", endDate: "2025-03-07" });
    expect(withStart({ ...presence, kind: "repos" }, presence.startDate).endDate).toBe("2025-03-07");
    const duplicate = fieldsFromDetail(stored({ kind: "repos" }), PATIENT);
    expect(duplicate).toMatchObject({ startDate: "2025-03-05", endDate: "2025-03-07", reason: "", notes: "" });
    const dated = fieldsFromDetail(stored({ startDate: "2025-03-06", endDate: "2025-03-20", reason: "Grippe" }), PATIENT);
    expect(dated).toMatchObject({ id: 12, number: "CERT-2025-0012", startDate: "2025-03-06", endDate: "2025-03-20", reason: "Grippe" });
  });
});

describe("certificate save checks", () => {
  it("should stop a save with the first problem, in order", () => {
    const cases: Array<[Partial<CertificateFields>, string | null]> = [
      [{ patient: null, date: "" }, "Sélectionnez un patient avant d'enregistrer le certificat."],
      [{ date: "", startDate: "" }, "Renseignez la date du certificat."],
      [{ startDate: "" }, "Renseignez la période de repos."],
      [{ endDate: "" }, "Renseignez la période de repos."],
      [{ startDate: "2025-03-12", endDate: "2025-03-10" }, "La date de fin doit être postérieure à la date de début."],
      [{ kind: "presence", startDate: "", endDate: "" }, null],
      [{ startDate: "2025-03-10", endDate: "2040-03-10" }, null],
      [{ startDate: "2025-03-10", endDate: "2025-03-10" }, null],
    ];
    for (const [overrides, expected] of cases) expect(saveCheck(fields(overrides)), JSON.stringify(overrides)).toBe(expected);
  });

  it("should allow printing only with a patient, a printable period and no save running", () => {
    expect(canPrint(fields(), null)).toBe(true);
    expect(canPrint(fields({ patient: null }), null)).toBe(false);
    expect(canPrint(fields({ endDate: "2025-03-01" }), null)).toBe(false);
    expect(canPrint(fields({ kind: "presence", endDate: "2025-03-01" }), null)).toBe(true);
    expect(canPrint(fields(), "save")).toBe(false);
  });
});

describe("certificate input and preview", () => {
  it("should send the rest dates only for a rest, trimmed texts or null, and the profile without its logo", () => {
    const profile = { ...DEFAULT_PROFILE, doctorName: "Dr Test", logo: "data:image/png;base64,AAAA" };
    const rest = buildCertificateInput(fields({ reason: "  Grippe  ", notes: "   " }), profile);
    expect(rest).toEqual({
      id: null,
      patientId: 7,
      kind: "repos",
      date: TODAY,
      startDate: TODAY,
      endDate: "2025-03-12",
      reason: "Grippe",
      notes: null,
      doctorSnapshot: JSON.stringify({ ...profile, logo: null }),
    });
    expect(rest).not.toHaveProperty("days");
    const presence = buildCertificateInput(fields({ id: 12, kind: "presence" }), profile);
    expect(presence).toMatchObject({ id: 12, kind: "presence", startDate: null, endDate: null });
  });

  it("should preview a placeholder number and patient, and no period for presence", () => {
    const blank = buildPreviewDetail({ ...newCertificateFields(TODAY), date: "" }, TODAY);
    expect(blank.certificate).toMatchObject({ id: 0, number: "À attribuer", patientId: 0, date: TODAY, days: 3, doctorSnapshot: null });
    expect(blank.patient).toMatchObject({ id: 0, firstName: "", lastName: "", sex: null });
    const presence = buildPreviewDetail(fields({ kind: "presence", number: "CERT-2025-0001", reason: " Contrôle " }), TODAY);
    expect(presence.certificate).toMatchObject({ number: "CERT-2025-0001", startDate: null, endDate: null, days: 0, reason: "Contrôle" });
    const noStart = buildPreviewDetail(fields({ startDate: "" }), TODAY);
    expect(noStart.certificate).toMatchObject({ startDate: null, endDate: "2025-03-12", days: 0 });
  });
});
