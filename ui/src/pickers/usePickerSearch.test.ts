import { afterEach, describe, expect, it, vi } from "vitest";
import { act, renderHook } from "@testing-library/react";
import { deferred, type Deferred } from "../../test/fakeBridge";
import type { ListPage } from "../api/types";
import { PICKER_DEBOUNCE_MS, usePickerSearch } from "./usePickerSearch";

afterEach(() => {
  vi.useRealTimers();
});

/** A search whose answers the test gives, one pending answer per query asked. */
function searches() {
  const asked: Array<{ query: string; answer: Deferred<ListPage<string>> }> = [];
  const search = (query: string) => {
    const answer = deferred<ListPage<string>>();
    asked.push({ query, answer });
    return answer.promise;
  };
  return { asked, search };
}

function picker(search: (q: string) => Promise<ListPage<string>>, onAnswer?: () => void) {
  return renderHook(({ text, open }) => usePickerSearch(text, open, search, onAnswer), {
    initialProps: { text: "", open: false },
  });
}

describe("usePickerSearch", () => {
  it("should ask nothing while closed, then once at opening and once per settled text", async () => {
    vi.useFakeTimers();
    const { asked, search } = searches();
    const { rerender } = picker(search);
    rerender({ text: "do", open: false });
    act(() => vi.advanceTimersByTime(PICKER_DEBOUNCE_MS));
    expect(asked).toEqual([]);
    rerender({ text: "do", open: true });
    expect(asked.map((a) => a.query)).toEqual(["do"]);
    for (const text of ["dol", "doli", "dolip"]) {
      rerender({ text, open: true });
      act(() => vi.advanceTimersByTime(PICKER_DEBOUNCE_MS - 20));
    }
    act(() => vi.advanceTimersByTime(20));
    expect(asked.map((a) => a.query)).toEqual(["do", "dolip"]);
  });

  it("should show only the last search's answer, and call onAnswer for it alone", async () => {
    vi.useFakeTimers();
    const { asked, search } = searches();
    const onAnswer = vi.fn();
    const { result, rerender } = picker(search, onAnswer);
    // Opening asks for the text settled so far (none yet), then each settled text.
    rerender({ text: "a", open: true });
    act(() => vi.advanceTimersByTime(PICKER_DEBOUNCE_MS));
    rerender({ text: "ab", open: true });
    act(() => vi.advanceTimersByTime(PICKER_DEBOUNCE_MS));
    expect(asked.map((a) => a.query)).toEqual(["", "a", "ab"]);
    expect(result.current.loading).toBe(true);
    await act(async () => asked[2].answer.resolve({ items: ["ab1"], total: 7 }));
    await act(async () => asked[1].answer.resolve({ items: ["a1", "a2"], total: 2 }));
    await act(async () => asked[0].answer.resolve({ items: ["all"], total: 3345 }));
    expect(result.current).toMatchObject({ items: ["ab1"], total: 7, loading: false, error: null, settledQuery: "ab" });
    expect(onAnswer).toHaveBeenCalledTimes(1);
  });

  it("should keep the last items and say why when a search fails", async () => {
    vi.useFakeTimers();
    const { asked, search } = searches();
    const { result, rerender } = picker(search);
    rerender({ text: "x", open: true });
    await act(async () => asked[0].answer.resolve({ items: ["x1"], total: 1 }));
    rerender({ text: "xy", open: true });
    act(() => vi.advanceTimersByTime(PICKER_DEBOUNCE_MS));
    await act(async () => asked[1].answer.reject("Base de données verrouillée."));
    expect(result.current).toMatchObject({ items: ["x1"], error: "Base de données verrouillée.", settledQuery: "xy", loading: false });
  });

  it("should drop an answer that comes after the menu closed", async () => {
    const { asked, search } = searches();
    const { result, rerender } = picker(search);
    rerender({ text: "", open: true });
    rerender({ text: "", open: false });
    await act(async () => asked[0].answer.resolve({ items: ["late"], total: 1 }));
    expect(result.current.items).toEqual([]);
    expect(result.current.settledQuery).toBeNull();
  });
});
