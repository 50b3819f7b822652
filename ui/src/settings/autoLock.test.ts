import { describe, expect, it } from "vitest";
import { autoLockChoices, autoLockSavedMessage } from "./autoLock";

describe("auto-lock delays", () => {
  it("should list the seven delays, adding a stored delay that is not one of them", () => {
    expect(autoLockChoices(10).map((o) => o.minutes)).toEqual([0, 1, 5, 10, 15, 30, 60]);
    expect(autoLockChoices(20).map((o) => o.label)).toContain("Après 20 minutes");
    expect(autoLockChoices(20).map((o) => o.minutes)).toEqual([0, 1, 5, 10, 15, 20, 30, 60]);
    expect([0, 60].map(autoLockSavedMessage)).toEqual(["Le verrouillage automatique est désactivé.", "Délai de verrouillage mis à jour."]);
  });
});
