import { describe, expect, it } from "vitest";
import { fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { PinPad, formatCountdown } from "./PinPad";

const key = (name: string) => screen.getByRole("button", { name }) as HTMLButtonElement;

describe("formatCountdown", () => {
  it.each([
    [60, "1:00"],
    [59, "0:59"],
    [5, "0:05"],
    [0, "0:00"],
    [125, "2:05"],
  ])("%i seconds read %s", (seconds, text) => {
    expect(formatCountdown(seconds)).toBe(text);
  });
});

describe("PinPad", () => {
  it("should append digits up to eight, delete the last one and enable submit from four", () => {
    function Harness() {
      const [value, setValue] = useState("");
      return (
        <>
          <output>{value}</output>
          <PinPad value={value} onChange={setValue} onSubmit={() => {}} />
        </>
      );
    }
    render(<Harness />);
    const shown = () => document.querySelector("output")!.textContent;
    expect(key("Effacer le dernier chiffre").disabled).toBe(true);
    for (const digit of ["1", "2", "3"]) fireEvent.click(key(digit));
    expect(key("Valider le code PIN").disabled).toBe(true);
    fireEvent.click(key("0"));
    expect(key("Valider le code PIN").disabled).toBe(false);
    for (const digit of ["4", "5", "6", "7", "8"]) fireEvent.click(key(digit));
    expect(shown()).toBe("12304567");
    expect(key("0").disabled).toBe(true);
    expect(key("9").disabled).toBe(false);
    fireEvent.click(key("9"));
    expect(shown()).toBe("12304567");
    fireEvent.click(key("Effacer le dernier chiffre"));
    expect(shown()).toBe("1230456");
    expect([...document.querySelectorAll(".pin-pad button")].every((b) => b.getAttribute("type") === "button")).toBe(true);
  });
});
