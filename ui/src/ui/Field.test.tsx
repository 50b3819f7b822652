import { describe, expect, it } from "vitest";
import { render } from "@testing-library/react";
import { Field } from "./Field";
import { Input } from "./Input";

describe("Field", () => {
  it("should mark a required Field and render no hint element without a hint", () => {
    const { container } = render(
      <Field label="Nom" required>
        <Input />
      </Field>,
    );
    expect(container.querySelector(".required")?.textContent).toBe("*");
    expect(container.querySelector("input")?.getAttribute("aria-required")).toBe("true");
    expect(container.querySelector(".field-hint")).toBeNull();
  });
});
