import { describe, expect, it } from "vitest";
import { profile } from "../../test/fixtures";
import { MAX_LOGO_BYTES, checkLogoFile, checkProfileForSave, isDirty, readAsDataUrl } from "./settingsModel";

describe("settings rules", () => {
  it("should count any changed value as dirty, and a value changed back as clean", () => {
    const stored = profile({ doctorName: "Karim" });
    expect(isDirty({ ...stored }, stored)).toBe(false);
    expect(isDirty({ ...stored, doctorName: "Karim " }, stored)).toBe(true);
    expect(isDirty({ ...stored, logo: "data:image/png;base64,AA==" }, stored)).toBe(true);
    expect(isDirty({ ...stored, doctorName: "Karim" }, stored)).toBe(false);
  });

  it.each([
    ["", "Renseignez au moins le nom du praticien."],
    [" \t ", "Renseignez au moins le nom du praticien."],
    ["  Karim  ", null],
  ])("should check the doctor's name %j before a save", (doctorName, refusal) => {
    expect(checkProfileForSave(profile({ doctorName }))).toBe(refusal);
  });

  it.each([
    ["image/png", MAX_LOGO_BYTES, null],
    ["image/svg+xml", 10, null],
    ["image/png", MAX_LOGO_BYTES + 1, "Le logo doit faire moins de 1,5 Mo."],
    ["application/pdf", 10, "Sélectionnez un fichier image (PNG, JPG ou SVG)."],
    ["image/gif", 10, "Sélectionnez un fichier image (PNG, JPG ou SVG)."],
    ["image/jpeg", 10, null],
    ["image/webp", 10, null],
    ["", 10, "Sélectionnez un fichier image (PNG, JPG ou SVG)."],
  ])("should judge a logo of type %j and %i bytes", (type, size, refusal) => {
    expect(checkLogoFile({ type, size })).toBe(refusal);
  });

  it("should read a file as a data URL with its type", async () => {
    const url = await readAsDataUrl(new File(["abc"], "logo.png", { type: "image/png" }));
    expect(url).toBe("data:image/png;base64,YWJj");
  });
});
