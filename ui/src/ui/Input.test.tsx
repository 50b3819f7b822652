import { describe, expect, it } from "vitest";
import { fireEvent, render, screen } from "@testing-library/react";
import { Field } from "./Field";
import { Input } from "./Input";

describe("Input", () => {
  it.each([
    ["date", false],
    ["text", true],
  ])("should let a click on a field of type %s do its default (a date field's is the web view's calendar): %s", (type, opens) => {
    render(
      <Field label="Date de naissance">
        <Input type={type} />
      </Field>,
    );
    const field = screen.getByLabelText("Date de naissance");
    expect(fireEvent.click(field)).toBe(opens);
  });
});
