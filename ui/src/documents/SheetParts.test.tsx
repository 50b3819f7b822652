// The letterhead, signature and footer, as the two sheets print them.
import { describe, expect, it } from "vitest";
import { render } from "@testing-library/react";
import { DEFAULT_PROFILE } from "../api/profile";
import { CURRENT, certificate, prescription, text } from "../../test/sheets";
import { CertificateSheet } from "./CertificateSheet";
import { PrescriptionSheet } from "./PrescriptionSheet";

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
