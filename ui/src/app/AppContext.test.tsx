import { describe, expect, it, vi } from "vitest";
import { render } from "@testing-library/react";
import { useApp } from "./AppContext";

describe("useApp", () => {
  it("should throw outside the root's provider", () => {
    function Outside() {
      useApp();
      return null;
    }
    const spy = vi.spyOn(console, "error").mockImplementation(() => {});
    expect(() => render(<Outside />)).toThrow("useApp doit être utilisé dans AppContext.Provider");
    spy.mockRestore();
  });
});
