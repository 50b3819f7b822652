import { describe, expect, it } from "vitest";
import type { CertificateSummary, PrescriptionSummary } from "../api/types";
import { certificateMeta, contactLine, countOf, patientCountLabel, prescriptionMeta } from "./patientText";

const PRESCRIPTION: PrescriptionSummary = {
  id: 1,
  number: "ORD-2025-0001",
  patientId: 7,
  patientName: "Amel Ben Salah",
  patientSex: "F",
  date: "2025-03-05",
  diagnosis: null,
  status: "draft",
  itemCount: 1,
  createdAt: "2025-03-05 10:00:00",
};

const CERTIFICATE: CertificateSummary = {
  id: 2,
  number: "CERT-2025-0001",
  patientId: 7,
  patientName: "Amel Ben Salah",
  patientSex: "F",
  kind: "repos",
  date: "2025-03-05",
  startDate: "2025-03-05",
  endDate: "2025-03-05",
  days: 1,
  reason: null,
  createdAt: "2025-03-05 10:00:00",
};

describe("patient texts", () => {
  it.each([
    [0, false, "0 patient"],
    [1, true, "1 patient trouvé(s)"],
    [2, false, "2 patients"],
    [12345, true, "12\u202f345 patients trouvé(s)"],
  ])("patientCountLabel(%i, %s) = %j", (total, searching, expected) => {
    expect(patientCountLabel(total, searching)).toBe(expected);
  });

  it.each([
    [{ phone: "+216 20 111 222", email: "a@b.tn" }, "+216 20 111 222"],
    [{ phone: null, email: "a@b.tn" }, "a@b.tn"],
    [{ phone: null, email: null }, "Coordonnées non renseignées"],
  ])("contactLine(%j) = %j", (patient, expected) => {
    expect(contactLine(patient)).toBe(expected);
  });

  it("should count with a plural only above one", () => {
    expect([countOf(1, "ordonnance"), countOf(3, "certificat")]).toEqual(["1 ordonnance", "3 certificats"]);
  });

  it("should describe a prescription by its diagnosis, else by its line count", () => {
    expect(prescriptionMeta(PRESCRIPTION)).toBe("1 médicament(s)");
    expect(prescriptionMeta({ ...PRESCRIPTION, diagnosis: "Angine" })).toBe("Angine");
  });

  it("should describe a rest by its period and days, a presence by its reason", () => {
    expect(certificateMeta(CERTIFICATE)).toBe("05 mars 2025 → 05 mars 2025 · 1 jour");
    expect(certificateMeta({ ...CERTIFICATE, endDate: "2025-03-07", days: 3 })).toBe("05 mars 2025 → 07 mars 2025 · 3 jours");
    expect(certificateMeta({ ...CERTIFICATE, kind: "presence" })).toBe("Consultation du jour");
    expect(certificateMeta({ ...CERTIFICATE, kind: "presence", reason: "Accompagnement" })).toBe("Accompagnement");
  });
});
