import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, render } from "@testing-library/react";
import { PreviewCanvas } from "./PreviewCanvas";

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
});

describe("PreviewCanvas", () => {
  it("should measure at once, again when the container is resized and when the paper changes, and disconnect when it goes", () => {
    let width = 400;
    const spy = vi.spyOn(HTMLElement.prototype, "clientWidth", "get").mockImplementation(() => width);
    const observers: Array<{ callback: () => void; disconnect: ReturnType<typeof vi.fn> }> = [];
    class FakeResizeObserver {
      disconnect = vi.fn();
      constructor(public callback: () => void) {
        observers.push(this);
      }
      observe() {}
    }
    vi.stubGlobal("ResizeObserver", FakeResizeObserver);
    const zoom = () => Number((document.querySelector(".preview-canvas-inner") as HTMLElement).style.zoom);
    const { rerender, unmount } = render(
      <PreviewCanvas paperSize="A4">
        <div />
      </PreviewCanvas>,
    );
    expect(zoom()).toBeCloseTo(0.4737, 4);
    width = 2000;
    act(() => observers.at(-1)!.callback());
    expect(zoom()).toBe(1);
    width = 400;
    rerender(
      <PreviewCanvas paperSize="A5">
        <div />
      </PreviewCanvas>,
    );
    expect(zoom()).toBeCloseTo(0.6722, 4);
    const last = observers.at(-1)!;
    unmount();
    expect(last.disconnect).toHaveBeenCalled();
    spy.mockRestore();
    vi.unstubAllGlobals();
  });
});
