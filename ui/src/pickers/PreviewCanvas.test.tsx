import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, render } from "@testing-library/react";
import { PreviewCanvas } from "./PreviewCanvas";
import { previewZoom } from "./previewZoom";

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
});

describe("PreviewCanvas", () => {
  it.each([
    [400, "A4", 376 / 793.7007874015749],
    [400, "A5", 376 / 559.3700787401575],
    [2000, "A4", 1],
    [100, "A4", 120 / 793.7007874015749],
    [144, "Letter", 120 / 793.7007874015749],
  ])("should zoom a %i px container's %s sheet to %f", (width, paper, zoom) => {
    expect(previewZoom(width, paper)).toBeCloseTo(zoom, 10);
  });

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
