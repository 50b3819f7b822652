import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, fireEvent, renderHook } from "@testing-library/react";
import { userInput, userMouseMove } from "../../test/userInput";
import { ACTIVITY_EVENTS, AUTO_LOCK_CHECK_MS, useAutoLock } from "./useAutoLock";

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  vi.useRealTimers();
});

function lockAfter(minutes: number, options: { held?: boolean } = {}) {
  const onIdle = vi.fn();
  const hook = renderHook(({ held }) => useAutoLock(true, minutes, onIdle, held), { initialProps: { held: options.held ?? false } });
  return { onIdle, ...hook };
}

/** One event of each activity kind, made as `origin` makes it. */
function eachActivity(origin: "user" | "script"): Event[] {
  return ACTIVITY_EVENTS.map((name) => {
    const event = name === "keydown" ? new KeyboardEvent(name, { bubbles: true }) : new Event(name, { bubbles: true });
    if (origin === "user") userInput(event);
    else window.dispatchEvent(event);
    return event;
  });
}

describe("useAutoLock", () => {
  it.each([
    ["the user's input pushes the lock back", "user", false],
    ["events made by a script push nothing back", "script", true],
  ] as const)("should count only the user's input: %s", (_name, origin, locksOnTime) => {
    const { onIdle } = lockAfter(1);
    act(() => vi.advanceTimersByTime(45_000));
    const events = eachActivity(origin);
    expect(events.every((event) => event.isTrusted === (origin === "user"))).toBe(true);
    act(() => vi.advanceTimersByTime(15_000 + AUTO_LOCK_CHECK_MS));
    expect(onIdle.mock.calls.length > 0).toBe(locksOnTime);
  });

  it("should keep the clock running while held, count no input then, never lock, and check as soon as the hold ends", () => {
    const { onIdle, rerender, result } = lockAfter(1, { held: true });
    act(() => vi.advanceTimersByTime(10 * 60_000));
    // The view's own move as the print dialog opens over it.
    userMouseMove();
    fireEvent.focus(window);
    expect(onIdle).not.toHaveBeenCalled();
    expect(result.current.remainingMs()).toBe(0);
    rerender({ held: false });
    expect(onIdle).toHaveBeenCalledTimes(1);
  });

  it("should end a hold without a lock when the delay has not passed", () => {
    const { onIdle, rerender, result } = lockAfter(1, { held: true });
    act(() => vi.advanceTimersByTime(20_000));
    expect(result.current.remainingMs()).toBe(40_000);
    rerender({ held: false });
    expect(onIdle).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(40_000 + AUTO_LOCK_CHECK_MS));
    expect(onIdle).toHaveBeenCalled();
  });

  it("should tell the time left from the user's last input, and none while inactive", () => {
    const { result } = lockAfter(2);
    act(() => vi.advanceTimersByTime(30_000));
    expect(result.current.remainingMs()).toBe(90_000);
    act(() => userMouseMove());
    expect(result.current.remainingMs()).toBe(120_000);
    for (const [active, minutes] of [
      [false, 5],
      [true, 0],
    ] as const) {
      const inactive = renderHook(() => useAutoLock(active, minutes, () => {}));
      expect(inactive.result.current.remainingMs()).toBeNull();
    }
  });

  it("should not start the clock afresh when only the idle callback changes", () => {
    const first = vi.fn();
    const second = vi.fn();
    const { rerender } = renderHook(({ onIdle }) => useAutoLock(true, 1, onIdle), { initialProps: { onIdle: first } });
    act(() => vi.advanceTimersByTime(50_000));
    rerender({ onIdle: second });
    act(() => vi.advanceTimersByTime(10_000 + AUTO_LOCK_CHECK_MS));
    expect(first).not.toHaveBeenCalled();
    expect(second).toHaveBeenCalled();
  });
});
