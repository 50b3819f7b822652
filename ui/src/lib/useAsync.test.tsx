import { describe, expect, it } from "vitest";
import { act, renderHook } from "@testing-library/react";
import { deferred } from "../../test/fakeBridge";
import { useAsync } from "./useAsync";

describe("useAsync", () => {
  it("should keep only the newest answer whatever order the answers arrive in", async () => {
    const answers = [deferred<string>(), deferred<string>()];
    let call = 0;
    const { result, rerender } = renderHook(({ query }) => useAsync(() => answers[call++].promise, [query]), {
      initialProps: { query: "a" },
    });
    expect(result.current.loading).toBe(true);
    rerender({ query: "ab" });
    await act(async () => answers[1].resolve("newer"));
    expect(result.current.data).toBe("newer");
    expect(result.current.loading).toBe(false);
    await act(async () => answers[0].resolve("older"));
    expect(result.current.data).toBe("newer");
  });

  it("should keep the last data on failure, report the message and reload with a stable function", async () => {
    const answers = [deferred<string>(), deferred<string>()];
    let call = 0;
    const { result } = renderHook(() => useAsync(() => answers[call++].promise));
    await act(async () => answers[0].resolve("first"));
    const reload = result.current.reload;
    act(() => reload());
    expect(result.current.loading).toBe(true);
    expect(result.current.data).toBe("first");
    await act(async () => answers[1].reject("Base indisponible."));
    expect(result.current).toMatchObject({ data: "first", loading: false, error: "Base indisponible." });
    expect(result.current.reload).toBe(reload);
  });

  it("should ignore an answer that comes after the component has gone", async () => {
    const answer = deferred<string>();
    const { result, unmount } = renderHook(() => useAsync(() => answer.promise));
    unmount();
    await act(async () => answer.resolve("late"));
    expect(result.current.data).toBeNull();
  });
});
