import { describe, expect, it } from "vitest";
import { previewZoom } from "./previewZoom";

describe("previewZoom", () => {
  it.each([
    [400, "A4", 376 / 793.7007874015749],
    [400, "A5", 376 / 559.3700787401575],
    [2000, "A4", 1],
    [100, "A4", 120 / 793.7007874015749],
    [144, "Letter", 120 / 793.7007874015749],
  ])("should zoom a %i px container's %s sheet to %f", (width, paper, zoom) => {
    expect(previewZoom(width, paper)).toBeCloseTo(zoom, 10);
  });
});
