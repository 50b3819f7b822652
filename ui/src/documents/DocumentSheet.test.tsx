import { describe, expect, it } from "vitest";
import { render } from "@testing-library/react";
import { CURRENT, certificate, prescription, text } from "../../test/sheets";
import { DocumentSheet } from "./DocumentSheet";

describe("DocumentSheet", () => {
  it.each([
    ["prescription", prescription(), "ORDONNANCE"],
    ["certificate", certificate(), "CERTIFICAT MÉDICAL DE REPOS"],
  ] as const)("should draw the %s sheet", (type, detail, title) => {
    const { container } = render(<DocumentSheet type={type} detail={detail} profile={CURRENT} paperSize="A4" />);
    expect(text(container, ".sheet-title")).toBe(title);
  });
});
