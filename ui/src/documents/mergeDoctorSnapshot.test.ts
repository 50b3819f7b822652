import { describe, expect, it } from "vitest";
import { DEFAULT_PROFILE } from "../api/profile";
import { CURRENT, EARLIER_SNAPSHOT } from "../../test/sheets";
import { mergeDoctorSnapshot } from "./mergeDoctorSnapshot";

describe("mergeDoctorSnapshot", () => {
  it.each([
    ["no snapshot", null],
    ["an empty snapshot", ""],
    ["a text that is not JSON", "{oops"],
    ["a JSON array", "[1,2]"],
    ["JSON null", "null"],
    ["a snapshot with an empty doctor's name", JSON.stringify({ doctorName: "", paperSize: "A5" })],
    ["a snapshot without a doctor's name", JSON.stringify({ paperSize: "A5" })],
  ])("should give the current profile for %s", (_name, text) => {
    expect(mergeDoctorSnapshot(text, CURRENT)).toEqual(CURRENT);
  });

  it("should lay the snapshot over the profile and keep the current logo when the snapshot has none", () => {
    const merged = mergeDoctorSnapshot(EARLIER_SNAPSHOT, CURRENT);
    expect(merged).toEqual({ ...CURRENT, doctorName: "Dr Ancien", paperSize: "A5", accentColor: "#aa0000", footer: "Pied ancien" });
  });

  it("should keep the current logo when a snapshot carries one that is not drawn", () => {
    const current = { ...DEFAULT_PROFILE, doctorName: "Dr Amel", logo: "data:image/png;base64,AAAA" };
    const snapshot = JSON.stringify({ doctorName: "Dr Amel", logo: "http://example.com/l.png" });
    expect(mergeDoctorSnapshot(snapshot, current).logo).toBe("data:image/png;base64,AAAA");
    const remote = { ...current, logo: "http://example.com/l.png" };
    expect(mergeDoctorSnapshot(JSON.stringify({ doctorName: "Dr Amel" }), remote).logo).toBeNull();
  });
});
