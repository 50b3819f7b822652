import { describe, expect, it } from "vitest";
import { pageWithinTotal } from "./usePagedList";

describe("pageWithinTotal", () => {
  it.each([
    [1, 51, 1],
    [1, 50, 0],
    [3, 101, 2],
    [2, 0, 2],
    [0, 0, 0],
  ])("page %i of a list of %i rows shows page %i", (page, total, expected) => {
    expect(pageWithinTotal(page, total, 50)).toBe(expected);
  });
});
