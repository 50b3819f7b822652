import { describe, expect, it } from "vitest";
import { menuPlacement } from "./useMenuPlacement";

describe("menuPlacement", () => {
  it.each([
    ["an input high in the window opens down with the full list", 100, 144, 900, { up: false, listMaxHeight: 330 }],
    ["an input near the bottom opens up", 800, 844, 900, { up: true, listMaxHeight: 330 }],
    ["an input low in a short window opens up with a shorter list", 400, 444, 600, { up: true, listMaxHeight: 286 }],
    ["more room below than above stays down, shortened", 200, 244, 600, { up: false, listMaxHeight: 242 }],
    ["no room at all keeps a list of 120 px", 40, 84, 150, { up: false, listMaxHeight: 120 }],
  ])("%s", (_case, top, bottom, height, placement) => {
    expect(menuPlacement(top, bottom, height)).toEqual(placement);
  });

  it.each([
    ["the room above ends at the held header, so the menu stays down", 330, 374, 700, { up: false, listMaxHeight: 212 }],
    ["a menu opened up stops below the held header", 400, 444, 600, { up: true, listMaxHeight: 176 }],
  ])("under a header of 110 px held at the top, %s", (_case, top, bottom, height, placement) => {
    expect(menuPlacement(top, bottom, height, 110)).toEqual(placement);
  });
});
