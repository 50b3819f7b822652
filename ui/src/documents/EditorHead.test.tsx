// The editors' header, with its save and print buttons and the patient's
// name, is held at the top of the window while the form scrolls.
import { afterEach, describe, expect, it } from "vitest";
import { fireEvent, screen } from "@testing-library/react";
import { installBridge, removeBridge } from "../../test/fakeBridge";
import { patient, patientListItem } from "../../test/fixtures";
import { renderWithApp, settle } from "../../test/renderWithApp";
import { installStyleSheets } from "../../test/styleSheet";
import { CertificateEditor } from "../certificates/CertificateEditor";
import { PrescriptionEditor } from "../prescriptions/PrescriptionEditor";

afterEach(removeBridge);

/** Where the nearest box around `element` that the style sheets hold in place is held from the top, or null. */
function heldAt(element: Element): string | null {
  for (let box = element.parentElement; box; box = box.parentElement) {
    const style = getComputedStyle(box);
    if (style.position === "sticky") return style.top;
  }
  return null;
}

describe("the editors' header", () => {
  it.each([
    ["prescription", <PrescriptionEditor />, ["Imprimer", "Brouillon", "Enregistrer"]],
    ["certificate", <CertificateEditor />, ["Imprimer", "Enregistrer"]],
  ])("should hold the %s's buttons and patient at the top of the window while the form scrolls", async (_name, editor, buttons) => {
    const removeSheets = installStyleSheets("layout.css", "kit.css");
    try {
      installBridge({
        list_patients: () => ({ items: [patientListItem({ id: 5 })], total: 1 }),
        list_medications: () => ({ items: [], total: 0 }),
      });
      renderWithApp(editor);
      await settle();
      fireEvent.click(screen.getByText("Amel Ben Salah"));
      const name = [...document.querySelectorAll(".editor-subtitle span")].find((span) => span.textContent?.startsWith(patient().firstName));
      for (const element of [...buttons.map((label) => screen.getByRole("button", { name: label })), name!]) {
        expect(heldAt(element)).toBe("0px");
      }
    } finally {
      removeSheets();
    }
  });
});
