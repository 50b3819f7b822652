import { afterEach, describe, expect, it } from "vitest";
import { installBridge, removeBridge } from "../../test/fakeBridge";
import { api } from "./api";

afterEach(removeBridge);

function lastArgs(call: () => Promise<unknown>, command: string) {
  const bridge = installBridge({ [command]: () => null });
  void call();
  expect(bridge.calls).toHaveLength(1);
  expect(bridge.calls[0].command).toBe(command);
  return bridge.calls[0].args;
}

describe("api argument objects", () => {
  it.each([
    ["listPatients with no options", () => api.listPatients({}), "list_patients", { query: "", limit: 50, offset: 0 }],
    [
      "listPatients keeps a 0 limit and replaces a null query",
      () => api.listPatients({ query: null, limit: 0 }),
      "list_patients",
      { query: "", limit: 0, offset: 0 },
    ],
    [
      "listPatients keeps an untrimmed query",
      () => api.listPatients({ query: "  ben ", offset: 100 }),
      "list_patients",
      { query: "  ben ", limit: 50, offset: 100 },
    ],
    [
      "listMedications",
      () => api.listMedications({ category: "E" }),
      "list_medications",
      { query: "", category: "E", limit: 50, offset: 0 },
    ],
    [
      "listPrescriptions with only a status",
      () => api.listPrescriptions({ status: "draft" }),
      "list_prescriptions",
      { query: "", status: "draft", limit: 20, offset: 0 },
    ],
    [
      "listCertificates",
      () => api.listCertificates({ kind: "repos", limit: null }),
      "list_certificates",
      { query: "", kind: "repos", limit: 20, offset: 0 },
    ],
    ["getStats", () => api.getStats(), "get_stats", {}],
    ["getAuthStatus", () => api.getAuthStatus(), "get_auth_status", {}],
    ["updatePatient", () => api.updatePatient(4, { firstName: "A", lastName: "B" }), "update_patient", { id: 4, input: { firstName: "A", lastName: "B" } }],
    [
      "changeAuth",
      () => api.changeAuth("1234", "password", "secret-long"),
      "change_auth",
      { currentSecret: "1234", newMethod: "password", newSecret: "secret-long" },
    ],
    ["setAutoLockMinutes", () => api.setAutoLockMinutes(0), "set_auto_lock_minutes", { minutes: 0 }],
  ])("%s", (_name, call, command, expected) => {
    expect(lastArgs(call, command)).toEqual(expected);
  });

  it("should send blank medication texts as null and leave the name and prices as given", () => {
    const args = lastArgs(
      () =>
        api.createMedication({ code: "   ", name: " Doliprane ", dci: "", ap: " O ", price: 0, refPrice: 1.5, extra: 1 } as never),
      "create_medication",
    );
    expect(args).toEqual({
      input: { code: null, name: " Doliprane ", dci: null, category: null, ap: "O", price: 0, refPrice: 1.5, extra: 1 },
    });
  });

  it("should normalise the medication for an update and send its id", () => {
    const args = lastArgs(() => api.updateMedication(9, { name: "X", code: " 123456 " }), "update_medication");
    expect(args).toEqual({ id: 9, input: { name: "X", code: "123456", dci: null, category: null, ap: null } });
  });

  it("should answer with the command's value and reject with the host's text", async () => {
    installBridge({
      get_patient: () => ({ patient: { id: 1 } }),
      delete_patient: () => {
        throw "Patient introuvable.";
      },
    });
    await expect(api.getPatient(1)).resolves.toEqual({ patient: { id: 1 } });
    await expect(api.deletePatient(1)).rejects.toBe("Patient introuvable.");
  });
});
