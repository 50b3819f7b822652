import { describe, expect, it } from "vitest";
import { render } from "@testing-library/react";
import { Avatar, PrescriptionStatusBadge } from "./Badge";

describe("Badge", () => {
  it.each([
    [7, "avatar avatar-md avatar-tone-1"],
    [0, "avatar avatar-md avatar-tone-0"],
    [12, "avatar avatar-md avatar-tone-0"],
  ])("Avatar with tone %i has the classes %j", (tone, classes) => {
    const { container } = render(<Avatar initials="AB" tone={tone} />);
    expect(container.firstElementChild?.className).toBe(classes);
  });

  it.each([
    ["final", "Finalisée"],
    ["draft", "Brouillon"],
    ["", "Brouillon"],
    ["archived", "Brouillon"],
  ])("PrescriptionStatusBadge of %j reads %j", (status, text) => {
    const { container } = render(<PrescriptionStatusBadge status={status} />);
    expect(container.textContent).toBe(text);
  });
});
