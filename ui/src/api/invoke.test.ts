import { describe, expect, it } from "vitest";
import { invoke } from "./invoke";

describe("invoke", () => {
  it("should reject when the bridge is missing", async () => {
    await expect(invoke("get_stats")).rejects.toBeTypeOf("string");
  });
});
