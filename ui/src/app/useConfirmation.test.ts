import { describe, expect, it } from "vitest";
import { act, renderHook } from "@testing-library/react";
import { useConfirmation } from "./useConfirmation";

const QUESTION = { title: "Supprimer ?" };
const OTHER = { title: "Quitter ?" };

describe("useConfirmation", () => {
  it.each([
    ["yes", true],
    ["no", false],
  ])("should give the doctor's %s to the asker and close the dialog", async (_name, confirmed) => {
    const { result } = renderHook(() => useConfirmation());
    let answer!: Promise<boolean>;
    act(() => {
      answer = result.current.confirm(QUESTION);
    });
    expect(result.current.pending?.options).toBe(QUESTION);
    act(() => result.current.settle(result.current.pending!, confirmed));
    await expect(answer).resolves.toBe(confirmed);
    expect(result.current.pending).toBeNull();
  });

  it("should answer an open question no when another is asked, and keep the newer one open", async () => {
    const { result } = renderHook(() => useConfirmation());
    let first!: Promise<boolean>;
    act(() => {
      first = result.current.confirm(QUESTION);
    });
    const firstEntry = result.current.pending!;
    act(() => {
      void result.current.confirm(OTHER);
    });
    await expect(first).resolves.toBe(false);
    expect(result.current.pending?.options).toBe(OTHER);
    // A late answer to the first question changes nothing.
    act(() => result.current.settle(firstEntry, true));
    expect(result.current.pending?.options).toBe(OTHER);
  });

  it("should answer the open question no when dismissed, and do nothing without one", async () => {
    const { result } = renderHook(() => useConfirmation());
    act(() => result.current.dismiss());
    expect(result.current.pending).toBeNull();
    let answer!: Promise<boolean>;
    act(() => {
      answer = result.current.confirm(QUESTION);
    });
    const entry = result.current.pending!;
    act(() => result.current.dismiss());
    await expect(answer).resolves.toBe(false);
    expect(result.current.pending).toBeNull();
    // Answered once: a click that arrives after the dismissal is not heard.
    act(() => result.current.settle(entry, true));
    await expect(answer).resolves.toBe(false);
  });
});
