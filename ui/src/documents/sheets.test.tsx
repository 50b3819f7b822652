import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { render } from "@testing-library/react";
import { DEFAULT_PROFILE } from "../api/profile";
import type { Certificate, CertificateDetail, Patient, PrescriptionDetail, PrescriptionItem, Profile } from "../api/types";
import { CertificateSheet } from "./CertificateSheet";
import { DocumentSheet } from "./DocumentSheet";
import { mergeDoctorSnapshot } from "./mergeDoctorSnapshot";
import { PrescriptionSheet } from "./PrescriptionSheet";
import { civilityLabel, daysLabel, posologyLine } from "./sheetText";
import { patient } from "../../test/fixtures";

const CURRENT: Profile = {
  ...DEFAULT_PROFILE,
  doctorName: "Dr Karim Haddad",
  specialty: "Médecine générale",
  logo: "data:image/png;base64,AAAA",
  paperSize: "A4",
  accentColor: "#123456",
  footer: "Pied actuel",
};

const PATIENT = patient({ id: 3, phone: "22 333 444" });

function item(id: number, medicationName: string, extra: Partial<PrescriptionItem> = {}): PrescriptionItem {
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

function prescription(over: Partial<PrescriptionDetail["prescription"]> = {}, items: PrescriptionItem[] = [], patient = PATIENT): PrescriptionDetail {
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

function certificate(over: Partial<Certificate> = {}, patient: Patient = PATIENT): CertificateDetail {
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

const text = (root: ParentNode, selector: string) => root.querySelector(selector)?.textContent ?? null;

describe("mergeDoctorSnapshot", () => {
  const snapshot = JSON.stringify({ ...CURRENT, doctorName: "Dr Ancien", paperSize: "A5", accentColor: "#aa0000", footer: "Pied ancien", logo: null });

  it.each([
    ["no snapshot", null],
    ["an empty snapshot", ""],
    ["a text that is not JSON", "{oops"],
    ["a JSON array", "[1,2]"],
    ["JSON null", "null"],
    ["a snapshot with an empty doctor's name", JSON.stringify({ doctorName: "", paperSize: "A5" })],
    ["a snapshot without a doctor's name", JSON.stringify({ paperSize: "A5" })],
  ])("should give the current profile for %s", (_name, text) => {
    expect(mergeDoctorSnapshot(text, CURRENT)).toEqual(CURRENT);
  });

  it("should lay the snapshot over the profile and keep the current logo when the snapshot has none", () => {
    const merged = mergeDoctorSnapshot(snapshot, CURRENT);
    expect(merged).toEqual({ ...CURRENT, doctorName: "Dr Ancien", paperSize: "A5", accentColor: "#aa0000", footer: "Pied ancien" });
  });

  it("should print a stored A5 document on A5 with its accent and footer after the settings switched to A4", () => {
    const { container } = render(<PrescriptionSheet detail={prescription({ doctorSnapshot: snapshot }, [item(1, "Doliprane")])} profile={CURRENT} />);
    const sheet = container.querySelector("article")!;
    expect(sheet.className).toBe("sheet sheet-a5");
    expect(sheet.style.getPropertyValue("--sheet-accent")).toBe("#aa0000");
    expect(text(sheet, ".sheet-doctor")).toBe("Dr Ancien");
    expect(text(sheet, ".sheet-foot span")).toBe("Pied ancien");
    expect(sheet.querySelector(".sheet-logo")?.getAttribute("src")).toBe(CURRENT.logo);
  });
});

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

describe("letterhead", () => {
  it("should print an empty profile as the practice, with no contact line, in the sentence and under the signature", () => {
    const { container } = render(<CertificateSheet detail={certificate()} profile={DEFAULT_PROFILE} />);
    expect(text(container, ".sheet-doctor")).toBe("Cabinet médical");
    expect(text(container, ".sheet-signature-name")).toBe("Cabinet médical");
    expect(text(container, ".cert-lead")).toContain("Je soussigné, Cabinet médical, certifie");
    expect(container.querySelector(".sheet-contact")).toBeNull();
    expect(container.querySelector(".sheet-logo")).toBeNull();
    expect(container.querySelector(".sheet-license")).toBeNull();
  });

  it.each([
    ["only a phone", { phone: "71 000 000" }, "71 000 000"],
    ["all three", { address: "Rue 1", phone: "71", email: "a@b.tn" }, "Rue 1  •  71  •  a@b.tn"],
  ])("should join the contact line of %s", (_name, extra, line) => {
    const { container } = render(<PrescriptionSheet detail={prescription()} profile={{ ...CURRENT, ...extra }} />);
    expect(text(container, ".sheet-contact")).toBe(line);
  });

  it("should set each contact item in a box of its own, so that a phone number never breaks inside", () => {
    const profile = { ...CURRENT, address: "12 rue de la République, Lyon", phone: "04 78 12 34 56", email: "cabinet@exemple.fr" };
    const { container } = render(<PrescriptionSheet detail={prescription()} profile={profile} paperSize="A5" />);
    expect([...container.querySelectorAll(".sheet-contact .sheet-contact-item")].map((item) => item.textContent)).toEqual([
      "12 rue de la République, Lyon",
      "04 78 12 34 56",
      "cabinet@exemple.fr",
    ]);
  });

  it("should show the license by the title and in the footer", () => {
    const { container } = render(<PrescriptionSheet detail={prescription()} profile={{ ...CURRENT, license: "TN-42" }} />);
    expect(text(container, ".sheet-license")).toBe("Code médecin : TN-42");
    expect(text(container, ".sheet-foot-meta")).toBe("ORD-2025-0007 · TN-42");
  });
});

describe("PrescriptionSheet", () => {
  it("should show a draft as Brouillon in the header and its number in the footer", () => {
    const { container } = render(<PrescriptionSheet detail={prescription({ status: "draft" })} profile={CURRENT} />);
    expect(text(container, ".sheet-number")).toBe("Brouillon");
    expect(text(container, ".sheet-foot-meta")).toBe("ORD-2025-0007");
    expect(text(container, ".sheet-date")).toBe("05 mars 2025");
  });

  it("should number the printed items and skip blank ones", () => {
    const items = [item(1, "Amoxil", { dci: "Amoxicilline" }), item(2, "   ", { posology: "ignored" }), item(3, "Doliprane")];
    const { container } = render(<PrescriptionSheet detail={prescription({}, items)} profile={CURRENT} />);
    const rows = [...container.querySelectorAll(".sheet-item")].map((li) => [text(li, ".sheet-item-index"), text(li, ".sheet-med strong")]);
    expect(rows).toEqual([
      ["1", "Amoxil"],
      ["2", "Doliprane"],
    ]);
    expect(text(container, ".sheet-dci")).toBe("Amoxicilline");
  });

  it("should print the empty line when every item is blank", () => {
    const { container } = render(<PrescriptionSheet detail={prescription({}, [item(1, " "), item(2, "")])} profile={CURRENT} />);
    expect(container.querySelectorAll(".sheet-item")).toHaveLength(0);
    expect(text(container, ".sheet-items-empty")).toBe("Aucun médicament ajouté à cette ordonnance.");
  });

  it("should show the patient's four cells on A4 and hide the phone on A5", () => {
    const a4 = render(<PrescriptionSheet detail={prescription()} profile={CURRENT} />);
    const labels = (root: ParentNode) => [...root.querySelectorAll(".sheet-patient .sheet-label")].map((l) => l.textContent);
    expect(labels(a4.container)).toEqual(["Patient", "Âge", "Sexe", "Téléphone"]);
    expect([...a4.container.querySelectorAll(".sheet-patient strong")].map((s) => s.textContent)).toEqual(["Amel Ben Salah", "—", "—", "22 333 444"]);
    a4.unmount();
    const a5 = render(<PrescriptionSheet detail={prescription()} profile={CURRENT} paperSize="A5" />);
    expect(labels(a5.container)).toEqual(["Patient", "Âge", "Sexe"]);
    expect(a5.container.querySelector("article")!.className).toBe("sheet sheet-a5");
  });

  it("should use the default footer when the profile's is empty, and show diagnosis and advice when set", () => {
    const { container } = render(
      <PrescriptionSheet detail={prescription({ diagnosis: "Angine", notes: "Boire\nbeaucoup" })} profile={{ ...CURRENT, footer: "" }} className="extra" />,
    );
    expect(text(container, ".sheet-foot span")).toBe("Ordonnance valable pour la durée indiquée. Ne pas dépasser les doses prescrites.");
    expect(text(container, ".sheet-diagnosis")).toBe("DiagnosticAngine");
    expect(text(container, ".sheet-notes p")).toBe("Boire\nbeaucoup");
    expect(container.querySelector("article")!.className).toBe("sheet sheet-a4 extra");
  });

  it("should fall back to A4 and the default accent for a profile without them", () => {
    const { container } = render(<PrescriptionSheet detail={prescription()} profile={{ ...CURRENT, paperSize: "", accentColor: "" }} />);
    const sheet = container.querySelector("article")!;
    expect(sheet.className).toBe("sheet sheet-a4");
    expect(sheet.style.getPropertyValue("--sheet-accent")).toBe("#0f766e");
  });
});

describe("CertificateSheet", () => {
  const born: Patient = { ...PATIENT, sex: "F", birthDate: "1990-06-01" };

  it("should write the rest sentence with the specialty, civility, birth date and day count", () => {
    const { container } = render(<CertificateSheet detail={certificate({}, born)} profile={CURRENT} />);
    expect(text(container, ".cert-lead")).toBe(
      "Je soussigné, Dr Karim Haddad, Médecine générale, certifie avoir examiné le 05 mars 2025 Mme Amel Ben Salah, né(e) le 01 juin 1990 et lui prescris un repos médical de 3 jours.",
    );
    expect([...container.querySelectorAll(".cert-lead strong")].map((s) => s.textContent)).toEqual([
      "Dr Karim Haddad",
      "05 mars 2025",
      "Amel Ben Salah",
      "3 jours",
    ]);
    expect(text(container, ".sheet-title")).toBe("CERTIFICAT MÉDICAL DE REPOS");
    expect(text(container, ".cert-mention")).toBe("Le repos prescrit doit être respecté. Toute reprise anticipée d'activité nécessite un avis médical.");
    expect(container.querySelector("article")!.className).toBe("sheet sheet-a4 certificate-sheet");
  });

  it("should write the presence sentence without a birth date for a patient of unknown sex", () => {
    const { container } = render(
      <CertificateSheet detail={certificate({ kind: "presence", reason: "Contrôle", notes: "RAS" })} profile={{ ...CURRENT, specialty: "" }} />,
    );
    expect(text(container, ".cert-lead")).toBe(
      "Je soussigné, Dr Karim Haddad, certifie avoir reçu à mon cabinet, le 05 mars 2025, M./Mme Amel Ben Salah, en consultation médicale.",
    );
    expect(container.querySelector(".cert-period")).toBeNull();
    expect([...container.querySelectorAll(".cert-section .sheet-label")].map((l) => l.textContent)).toEqual([
      "Motif de consultation",
      "Observations et recommandations",
    ]);
    expect(text(container, ".sheet-title")).toBe("CERTIFICAT MÉDICAL DE PRÉSENCE");
    expect(text(container, ".cert-mention")).toBe("Ce certificat est délivré pour servir et valoir ce que de droit.");
    expect([...container.querySelectorAll(".cert-patient strong")].map((s) => s.textContent)).toEqual(["Amel Ben Salah", "—", "—", "—"]);
  });

  it("should show a fresh rest duplicate without dates as dashes and 0 jour, numbered À attribuer when unnumbered", () => {
    const { container } = render(
      <CertificateSheet detail={certificate({ number: "", startDate: null, endDate: null, days: 0 })} profile={CURRENT} />,
    );
    expect(text(container, ".sheet-number")).toBe("À attribuer");
    expect([...container.querySelectorAll(".cert-period strong")].map((s) => s.textContent)).toEqual(["—", "—", "0 jour"]);
    expect(text(container, ".cert-lead")).toMatch(/repos médical de 0 jour\.$/);
  });

  it("should hide the sex cell on A5", () => {
    const { container } = render(<CertificateSheet detail={certificate({}, born)} profile={{ ...CURRENT, paperSize: "A5" }} />);
    expect([...container.querySelectorAll(".cert-patient .sheet-label")].map((l) => l.textContent)).toEqual(["Patient", "Né(e) le", "Âge"]);
  });
});

describe("DocumentSheet", () => {
  it.each([
    ["prescription", prescription(), "ORDONNANCE"],
    ["certificate", certificate(), "CERTIFICAT MÉDICAL DE REPOS"],
  ] as const)("should draw the %s sheet", (type, detail, title) => {
    const { container } = render(<DocumentSheet type={type} detail={detail} profile={CURRENT} paperSize="A4" />);
    expect(text(container, ".sheet-title")).toBe(title);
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
