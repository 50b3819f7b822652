import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, renderHook } from "@testing-library/react";
import { prescriptionDetail, profile } from "../../test/fixtures";
import type { PrintJob } from "./AppContext";
import { PRINT_ENDED_EVENT } from "../api/hostEvents";
import { PRINT_DELAY_MS, usePrintScheduling } from "./usePrintScheduling";

let printSpy: ReturnType<typeof vi.spyOn>;

beforeEach(() => {
  vi.useFakeTimers();
  printSpy = vi.spyOn(window, "print").mockImplementation(() => {});
  delete document.documentElement.dataset.paper;
  delete document.documentElement.dataset.printName;
});

afterEach(() => {
  printSpy.mockRestore();
  vi.useRealTimers();
});

function job(paperSize: string, number: string): PrintJob {
  const detail = prescriptionDetail(null);
  return { type: "prescription", detail: { ...detail, prescription: { ...detail.prescription, number } }, profile: profile({ paperSize }) };
}

describe("usePrintScheduling", () => {
  it("should draw the job at once and print it after the delay, with its paper and name on the root", () => {
    const { result } = renderHook(() => usePrintScheduling());
    const a5 = job("A5", "ORD-2025-0009");
    act(() => result.current.print(a5));
    expect(result.current.printJob).toBe(a5);
    act(() => vi.advanceTimersByTime(PRINT_DELAY_MS - 1));
    expect(printSpy).not.toHaveBeenCalled();
    expect(result.current.printing).toBe(false);
    act(() => vi.advanceTimersByTime(1));
    expect(printSpy).toHaveBeenCalledTimes(1);
    expect(document.documentElement.dataset.paper).toBe("A5");
    expect(document.documentElement.dataset.printName).toBe("ORD-2025-0009");
    expect(result.current.printing).toBe(true);
    act(() => {
      window.dispatchEvent(new Event(PRINT_ENDED_EVENT));
    });
    expect(result.current.printing).toBe(false);
  });

  it("should replace a pending job with a newer one and open a single dialog", () => {
    const { result } = renderHook(() => usePrintScheduling());
    act(() => result.current.print(job("A5", "ORD-2025-0001")));
    act(() => vi.advanceTimersByTime(PRINT_DELAY_MS - 1));
    const newer = job("A4", "ORD-2025-0002");
    act(() => result.current.print(newer));
    act(() => vi.advanceTimersByTime(PRINT_DELAY_MS));
    expect(printSpy).toHaveBeenCalledTimes(1);
    expect(result.current.printJob).toBe(newer);
    expect(document.documentElement.dataset.paper).toBe("A4");
    expect(document.documentElement.dataset.printName).toBe("ORD-2025-0002");
  });

  it.each([
    ["dropped", (drop: () => void) => act(() => drop())],
    ["unmounted", (_drop: () => void, unmount: () => void) => unmount()],
  ])("should never print a pending job once %s", (_name, stop) => {
    const { result, unmount } = renderHook(() => usePrintScheduling());
    act(() => result.current.print(job("A4", "ORD-2025-0003")));
    stop(result.current.dropPrint, unmount);
    act(() => vi.advanceTimersByTime(PRINT_DELAY_MS * 2));
    expect(printSpy).not.toHaveBeenCalled();
  });

  it("should hold no job after a drop", () => {
    const { result } = renderHook(() => usePrintScheduling());
    act(() => result.current.print(job("A4", "ORD-2025-0004")));
    act(() => result.current.dropPrint());
    expect(result.current.printJob).toBeNull();
  });
});
