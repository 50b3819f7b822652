import { describe, expect, it } from "vitest";
import { render } from "@testing-library/react";
import type { Patient } from "../api/types";
import { CURRENT, PATIENT, certificate, text } from "../../test/sheets";
import { CertificateSheet } from "./CertificateSheet";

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
