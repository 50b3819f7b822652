import { describe, expect, it } from "vitest";
import { fireEvent, render, screen } from "@testing-library/react";
import { Button } from "./Button";

describe("Button", () => {
  it("should be disabled while loading and show the spinner in place of its icon, keeping its text", () => {
    const { container } = render(
      <Button loading icon={<svg data-testid="own-icon" />} type="button">
        Enregistrer
      </Button>,
    );
    const button = screen.getByRole("button", { name: "Enregistrer" }) as HTMLButtonElement;
    expect(button.disabled).toBe(true);
    expect(button.className).toBe("btn btn-primary btn-md");
    expect(screen.queryByTestId("own-icon")).toBeNull();
    expect(container.querySelector("svg.spin")).not.toBeNull();
  });
});

describe("Button focus across its work", () => {
  // The web view drops the focus of a button once it is disabled; jsdom keeps it, so the test drops it
  // (before disabling it: jsdom does not blur a disabled button).
  function Save({ busy, onPress = () => {} }: { busy: boolean; onPress?: () => void }) {
    return (
      <>
        <Button type="button" loading={busy} onClick={onPress}>
          Enregistrer
        </Button>
        <input aria-label="Ailleurs" />
      </>
    );
  }

  it.each([
    ["pressed with focus, focus dropped while busy", true, () => (document.activeElement as HTMLElement).blur(), "Enregistrer"],
    ["pressed with focus, the user moved on meanwhile", true, () => screen.getByLabelText("Ailleurs").focus(), "Ailleurs"],
    ["pressed without focus", false, () => {}, null],
  ])("%s", (_case, focused, meanwhile, expected) => {
    const { rerender } = render(<Save busy={false} />);
    const button = screen.getByRole("button", { name: "Enregistrer" });
    if (focused) button.focus();
    fireEvent.click(button);
    meanwhile();
    rerender(<Save busy />);
    rerender(<Save busy={false} />);
    const active = document.activeElement as HTMLElement;
    expect(active === document.body ? null : (active.getAttribute("aria-label") ?? active.textContent)).toBe(expected);
  });
});
