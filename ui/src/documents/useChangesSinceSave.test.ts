import { describe, expect, it } from "vitest";
import { act, renderHook } from "@testing-library/react";
import { useChangesSinceSave } from "./useChangesSinceSave";

function editor(initial: string) {
  return renderHook(({ signature }) => useChangesSinceSave(signature), { initialProps: { signature: initial } });
}

describe("useChangesSinceSave", () => {
  it("should count a change made and undone as none", () => {
    const { result, rerender } = editor("blank");
    expect(result.current.changed).toBe(false);
    rerender({ signature: "one line" });
    expect(result.current.changed).toBe(true);
    rerender({ signature: "blank" });
    expect(result.current.changed).toBe(false);
  });

  it("should take the form as it stands after a settle as the stored document", () => {
    const { result, rerender } = editor("blank");
    // A load: the new form and the settle arrive in the same update.
    act(() => {
      result.current.settle();
      rerender({ signature: "loaded" });
    });
    expect(result.current.changed).toBe(false);
    rerender({ signature: "loaded, then edited" });
    expect(result.current.changed).toBe(true);
  });

  it("should read the form as unchanged once what a save sent is stored, and changed after", () => {
    const { result, rerender } = editor("blank");
    rerender({ signature: "sent" });
    act(() => result.current.storedAs("sent"));
    expect(result.current.changed).toBe(false);
    rerender({ signature: "sent, then edited" });
    expect(result.current.changed).toBe(true);
  });
});
