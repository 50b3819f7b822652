import { afterEach, describe, expect, it, vi } from "vitest";
import { act, fireEvent, render, screen } from "@testing-library/react";
import { deferred, installBridge, removeBridge } from "../../test/fakeBridge";
import { status } from "../../test/fixtures";
import { CredentialsForm, checkCredentials } from "./CredentialsForm";

afterEach(removeBridge);

function codeInputs(): HTMLInputElement[] {
  return [...document.querySelectorAll<HTMLInputElement>(".form-grid input")];
}

describe("checkCredentials", () => {
  it.each([
    ["change", "pin", "", "1234", "1234", "Saisissez votre code d'accès actuel."],
    ["setup", "pin", "", "123", "123", "Le code PIN doit contenir de 4 à 8 chiffres."],
    ["setup", "pin", "", "123456789", "123456789", "Le code PIN doit contenir de 4 à 8 chiffres."],
    ["setup", "pin", "", "12a4", "12a4", "Le code PIN doit contenir de 4 à 8 chiffres."],
    ["setup", "pin", "", "١٢٣٤", "١٢٣٤", "Le code PIN doit contenir de 4 à 8 chiffres."],
    ["setup", "password", "", "abcdefg", "abcdefg", "Le mot de passe doit contenir au moins 8 caractères."],
    ["setup", "pin", "", "2580", "2581", "Les deux saisies ne correspondent pas."],
    ["setup", "password", "", "abcdefgh", "abcdefgh", null],
    ["change", "pin", "9999", "25801", "25801", null],
    // A current code is checked first, before the new one.
    ["change", "password", "", "a", "b", "Saisissez votre code d'accès actuel."],
  ] as const)("%s/%s current=%j new=%j confirm=%j", (mode, method, current, code, again, expected) => {
    expect(checkCredentials(mode, method, current, code, again)).toBe(expected);
  });
});

describe("CredentialsForm", () => {
  it("should keep only digits, at most eight, in the PIN fields", () => {
    render(<CredentialsForm mode="setup" onSaved={() => {}} />);
    const [code] = codeInputs();
    fireEvent.change(code, { target: { value: "12ab34567890" } });
    expect(code.value).toBe("12345678");
  });

  it("should send nothing and show the mismatch message when the two entries differ", () => {
    const bridge = installBridge({ setup_auth: () => status() });
    render(<CredentialsForm mode="setup" onSaved={() => {}} />);
    const [code, again] = codeInputs();
    fireEvent.change(code, { target: { value: "2580" } });
    fireEvent.change(again, { target: { value: "2581" } });
    fireEvent.click(screen.getByRole("button", { name: "Activer la protection" }));
    expect(screen.getByText("Les deux saisies ne correspondent pas.")).toBeTruthy();
    expect(bridge.calls).toEqual([]);
    fireEvent.change(again, { target: { value: "258" } });
    expect(screen.queryByText("Les deux saisies ne correspondent pas.")).toBeNull();
  });

  it("should send setup_auth, show the host's refusal and keep the typed codes", async () => {
    const bridge = installBridge({
      setup_auth: () => {
        throw "Ce code PIN est trop simple.";
      },
    });
    const onSaved = vi.fn();
    render(<CredentialsForm mode="setup" onSaved={onSaved} />);
    const [code, again] = codeInputs();
    fireEvent.change(code, { target: { value: "1234" } });
    fireEvent.change(again, { target: { value: "1234" } });
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "Activer la protection" }));
    });
    expect(bridge.callsOf("setup_auth")).toEqual([{ method: "pin", secret: "1234" }]);
    expect(screen.getByText("Ce code PIN est trop simple.")).toBeTruthy();
    expect([code.value, again.value]).toEqual(["1234", "1234"]);
    expect(onSaved).not.toHaveBeenCalled();
  });

  it("should ignore a second submit while saving and hand the answered status over", async () => {
    const answer = deferred<unknown>();
    const bridge = installBridge({ setup_auth: () => answer.promise });
    const onSaved = vi.fn();
    render(<CredentialsForm mode="setup" initialMethod="password" onSaved={onSaved} />);
    const [code, again] = codeInputs();
    fireEvent.change(code, { target: { value: "long enough" } });
    fireEvent.change(again, { target: { value: "long enough" } });
    const form = document.querySelector("form")!;
    fireEvent.submit(form);
    fireEvent.submit(form);
    expect(bridge.callsOf("setup_auth")).toEqual([{ method: "password", secret: "long enough" }]);
    const saved = status({ method: "password" });
    await act(async () => answer.resolve(saved));
    expect(onSaved).toHaveBeenCalledWith(saved);
  });

  it("should empty the new codes but keep the current one when the method changes, the current field staying numeric", async () => {
    const bridge = installBridge({ change_auth: () => status({ method: "password" }) });
    render(<CredentialsForm mode="change" initialMethod="pin" onSaved={() => {}} onCancel={() => {}} />);
    const current = screen.getByPlaceholderText("Votre code PIN actuel") as HTMLInputElement;
    fireEvent.change(current, { target: { value: "25x80" } });
    const [code] = codeInputs();
    fireEvent.change(code, { target: { value: "1470" } });
    fireEvent.click(screen.getByRole("button", { name: /Mot de passe/ }));
    const [newCode, again] = codeInputs();
    expect([newCode.value, again.value]).toEqual(["", ""]);
    expect(current.value).toBe("2580");
    fireEvent.change(current, { target: { value: "2580a" } });
    expect(current.value).toBe("2580");
    expect(screen.getByRole("button", { name: /Mot de passe/ }).getAttribute("aria-pressed")).toBe("true");
    fireEvent.change(newCode, { target: { value: "nouveau secret" } });
    fireEvent.change(again, { target: { value: "nouveau secret" } });
    await act(async () => {
      fireEvent.click(screen.getByRole("button", { name: "Enregistrer le code" }));
    });
    expect(bridge.callsOf("change_auth")).toEqual([{ currentSecret: "2580", newMethod: "password", newSecret: "nouveau secret" }]);
  });

  it("should show and hide the password fields together", () => {
    render(<CredentialsForm mode="setup" initialMethod="password" onSaved={() => {}} />);
    fireEvent.click(screen.getByRole("button", { name: "Afficher le mot de passe" }));
    expect(codeInputs().map((i) => i.type)).toEqual(["text", "text"]);
    fireEvent.click(screen.getByRole("button", { name: "Masquer le mot de passe" }));
    expect(codeInputs().map((i) => i.type)).toEqual(["password", "password"]);
  });
});
