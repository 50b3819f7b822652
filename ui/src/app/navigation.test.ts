import { describe, expect, it } from "vitest";
import type { AppRoute, PageId } from "./AppContext";
import { NAV_SECTIONS, editorKey, isNavItemActive } from "./navigation";

const ENTRIES = NAV_SECTIONS.flatMap((s) => s.items.map((i) => i.page));

describe("isNavItemActive", () => {
  it.each([
    [{ page: "dashboard" }, "dashboard"],
    [{ page: "patients", create: true }, "patients"],
    [{ page: "patient", id: 3 }, "patients"],
    [{ page: "prescriptions" }, "prescriptions"],
    [{ page: "editor", id: 40 }, "prescriptions"],
    [{ page: "certificates" }, "certificates"],
    [{ page: "certificate", patientId: 12 }, "certificates"],
    [{ page: "medications" }, "medications"],
    [{ page: "settings" }, "settings"],
    [{ page: "nowhere" }, null],
  ] as Array<[AppRoute, PageId | null]>)("on %j the active entry is %s", (route, active) => {
    expect(ENTRIES.filter((page) => isNavItemActive(route, page))).toEqual(active ? [active] : []);
  });

  it.each([
    [{ page: "editor" }, "new-"],
    [{ page: "editor", patientId: 12 }, "new-12"],
    [{ page: "editor", id: 40 }, "40-"],
  ] as Array<[AppRoute, string]>)("editorKey(%j) = %s", (route, expected) => {
    expect(editorKey(route)).toBe(expected);
  });
});
