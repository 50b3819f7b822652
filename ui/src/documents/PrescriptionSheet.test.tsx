import { describe, expect, it } from "vitest";
import { render } from "@testing-library/react";
import { CURRENT, EARLIER_SNAPSHOT, item, prescription, text } from "../../test/sheets";
import { PrescriptionSheet } from "./PrescriptionSheet";

describe("PrescriptionSheet", () => {
  it("should print a stored A5 document on A5 with its accent and footer after the settings switched to A4", () => {
    const { container } = render(<PrescriptionSheet detail={prescription({ doctorSnapshot: EARLIER_SNAPSHOT }, [item(1, "Doliprane")])} profile={CURRENT} />);
    const sheet = container.querySelector("article")!;
    expect(sheet.className).toBe("sheet sheet-a5");
    expect(sheet.style.getPropertyValue("--sheet-accent")).toBe("#aa0000");
    expect(text(sheet, ".sheet-doctor")).toBe("Dr Ancien");
    expect(text(sheet, ".sheet-foot span")).toBe("Pied ancien");
    expect(sheet.querySelector(".sheet-logo")?.getAttribute("src")).toBe(CURRENT.logo);
  });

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

  it("should show the patient's cells on A4 and hide the phone on A5", () => {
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
