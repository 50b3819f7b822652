import { describe, expect, it } from "vitest";
import { capitalize, formatTodayText, initialsOfName, itemCountLabel, recentSubline, statValueText } from "./dashboardText";

describe("dashboard texts", () => {
  it("should write today with the long weekday and month, and capitalise it for the subtitle", () => {
    const text = formatTodayText(new Date(2026, 11, 14));
    expect(text).toBe("lundi 14 décembre 2026");
    expect(capitalize(text)).toBe("Lundi 14 décembre 2026");
  });

  it.each([
    [null, "—"],
    [undefined, "—"],
    [12, "12"],
    [0, "0"],
    [3345, "3\u202f345"],
  ])("should show the stat value %s as %s", (value, text) => {
    expect(statValueText(value)).toBe(text);
  });

  it.each([
    ["Amel Ben Salah", "AB"],
    ["amel", "A"],
    ["  Sami   Trabelsi ", "ST"],
    ["", "?"],
  ])("should take the initials of %j from its first word and the rest", (name, initials) => {
    expect(initialsOfName(name)).toBe(initials);
  });

  it("should write the number with the short date, and the count of lines with its plural", () => {
    expect(recentSubline({ number: "ORD-2025-0007", date: "2025-03-05" })).toBe("ORD-2025-0007 · 05/03/2025");
    expect([0, 1, 2].map(itemCountLabel)).toEqual(["0 médicament", "1 médicament", "2 médicaments"]);
  });
});
