import { describe, expect, it } from "vitest";
import { shownLogo } from "./shownLogo";

describe("shownLogo", () => {
  it.each([
    ["data:image/png;base64,iVBORw0KGgo=", true],
    ["data:image/jpeg;base64,/9j/4AAQ", true],
    ["data:image/webp;base64,UklGRg==", true],
    ["data:image/svg+xml;base64,PHN2Zz4=", true],
    ["data:image/svg+xml,%3Csvg%3E", true],
    ["DATA:IMAGE/PNG;BASE64,iVBO", true],
    ["http://example.com/logo.png", false],
    ["https://example.com/logo.png", false],
    ["file:///home/doc/logo.png", false],
    ["data:image/gif;base64,R0lGOD", false],
    ["data:text/html,<b>x</b>", false],
    ["data:image/pngx;base64,iVBO", false],
    ["", false],
  ])("should draw %j: %s", (logo, drawn) => {
    expect(shownLogo(logo)).toBe(drawn ? logo : null);
  });
});
