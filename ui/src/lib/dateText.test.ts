import { describe, expect, it } from "vitest";
import { DATE_DAY_RANGE, DATE_DIGITS_ONLY, DATE_MONTH_RANGE, caretAfterDigits, dateTextOf, readDateText } from "./dateText";

describe("readDateText", () => {
  it.each([
    ["14031985", "14/03/1985", "1985-03-14"],
    ["14/03/1985", "14/03/1985", "1985-03-14"],
    ["14.03.1985", "14/03/1985", "1985-03-14"],
    ["14-03-1985", "14/03/1985", "1985-03-14"],
    ["5/3/1980", "5/3/1980", "1980-03-05"],
    ["14//03/1985", "14/03/1985", "1985-03-14"],
    ["29022024", "29/02/2024", "2024-02-29"],
    ["", "", ""],
  ])("should read %j as the text %j and the date %j", (raw, text, iso) => {
    expect(readDateText(raw)).toEqual({ text, iso, problem: null });
  });

  it.each([
    ["1", "1"],
    ["14", "14"],
    ["140", "14/0"],
    ["14/", "14/"],
    ["1403", "14/03"],
    ["1403198", "14/03/198"],
    ["14/03/85", "14/03/85"],
  ])("should keep %j, half typed, as %j and no date", (raw, text) => {
    expect(readDateText(raw)).toEqual({ text, iso: null, problem: "incomplete" });
  });

  it.each([
    ["31022026", "impossible"],
    ["29022025", "impossible"],
    ["31042026", "impossible"],
    ["01012101", "late"],
  ])("should say that %j is not a usable date: %s", (raw, problem) => {
    expect(readDateText(raw, "2100-12-31")).toMatchObject({ iso: null, problem });
    expect(readDateText("31122100", "2100-12-31")).toMatchObject({ iso: "2100-12-31", problem: null });
  });

  it.each([
    ["14a", DATE_DIGITS_ONLY],
    ["14 03", DATE_DIGITS_ONLY],
    ["14/03/19851", DATE_DIGITS_ONLY],
    ["14/03/1985/", DATE_DIGITS_ONLY],
    ["14/03/0", DATE_DIGITS_ONLY],
    ["1985-03-14", DATE_MONTH_RANGE],
    ["32", DATE_DAY_RANGE],
    ["00", DATE_DAY_RANGE],
    ["0/", DATE_DAY_RANGE],
    ["1413", DATE_MONTH_RANGE],
    ["14/0/", DATE_MONTH_RANGE],
  ])("should refuse %j with the reason", (raw, refused) => {
    expect(readDateText(raw)).toEqual({ refused });
  });
});

describe("dateTextOf and caretAfterDigits", () => {
  it("should show a stored date day first, and nothing for an empty or unreadable one", () => {
    expect([dateTextOf("1985-03-14"), dateTextOf(""), dateTextOf("14/03/1985")]).toEqual(["14/03/1985", "", ""]);
  });

  it.each([
    // A digit typed in the day of a whole date: the caret stays after it.
    ["145/03/1985", 3, "14/53/1985", 4],
    ["14/03/1985", 3, "14/03/1985", 3],
    ["1403", 2, "14/03", 2],
    ["", 0, "", 0],
  ])("should put the caret of %j at %i after the same digits in %j: %i", (raw, caret, text, expected) => {
    expect(caretAfterDigits(raw, caret, text)).toBe(expected);
  });
});
