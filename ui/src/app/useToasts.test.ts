import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, renderHook } from "@testing-library/react";
import { TOAST_LIFETIME_MS, useToasts } from "./useToasts";

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
});

const said = (toasts: { tone: string; message: string }[]) => toasts.map((t) => [t.tone, t.message]);

describe("useToasts", () => {
  it("should keep the four newest messages, each until its own lifetime ends", () => {
    const { result } = renderHook(() => useToasts());
    act(() => result.current.toast.success("un"));
    act(() => vi.advanceTimersByTime(1_000));
    act(() => {
      result.current.toast.error("deux");
      result.current.toast.info("trois");
      result.current.toast.info("quatre");
      result.current.toast.success("cinq");
    });
    expect(said(result.current.toasts)).toEqual([
      ["error", "deux"],
      ["info", "trois"],
      ["info", "quatre"],
      ["success", "cinq"],
    ]);
    act(() => vi.advanceTimersByTime(TOAST_LIFETIME_MS - 1));
    expect(result.current.toasts).toHaveLength(4);
    act(() => vi.advanceTimersByTime(1));
    expect(result.current.toasts).toEqual([]);
  });

  it("should drop every message and its timer when cleared, and show new ones after", () => {
    const { result } = renderHook(() => useToasts());
    act(() => {
      result.current.toast.info("avant");
      result.current.toast.error("pendant");
    });
    act(() => result.current.clearToasts());
    expect(result.current.toasts).toEqual([]);
    expect(vi.getTimerCount()).toBe(0);
    act(() => result.current.toast.info("après"));
    expect(said(result.current.toasts)).toEqual([["info", "après"]]);
  });

  it("should leave no timer behind once unmounted", () => {
    const { result, unmount } = renderHook(() => useToasts());
    act(() => result.current.toast.info("bonjour"));
    unmount();
    expect(vi.getTimerCount()).toBe(0);
  });
});
