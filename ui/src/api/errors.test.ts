import { describe, expect, it } from "vitest";
import { emptyToNull, errorMessage } from "./errors";

describe("errorMessage", () => {
  it.each([
    ["a host text", "Patient introuvable.", "Patient introuvable."],
    ["an Error", new Error("boom"), "boom"],
    ["a plain object with a message", { message: "caché" }, "Une erreur inattendue est survenue."],
    ["null", null, "Une erreur inattendue est survenue."],
    ["a number", 42, "Une erreur inattendue est survenue."],
  ])("%s", (_name, failure, expected) => {
    expect(errorMessage(failure)).toBe(expected);
  });
});

describe("emptyToNull", () => {
  it.each([
    [undefined, null],
    [null, null],
    ["", null],
    [" \t\n ", null],
    ["  a b  ", "a b"],
  ])("%j gives %j", (input, expected) => {
    expect(emptyToNull(input)).toBe(expected);
  });
});
