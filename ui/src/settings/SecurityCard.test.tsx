import { afterEach, describe, expect, it } from "vitest";
import { act, fireEvent, screen, within } from "@testing-library/react";
import { deferred, installBridge, removeBridge, type Deferred } from "../../test/fakeBridge";
import { renderInApp } from "../../test/appHarness";
import { SWITCHED_OFF, status } from "../../test/fixtures";
import type { AuthStatus } from "../api/types";
import { SecurityCard } from "./SecurityCard";

async function flush() {
  await act(async () => {
    for (let i = 0; i < 5; i++) await Promise.resolve();
  });
}

function card() {
  return screen.getByRole("heading", { name: "Sécurité" }).closest("section") as HTMLElement;
}

function dialog() {
  return screen.getByRole("dialog");
}

afterEach(() => removeBridge());

describe("SecurityCard", () => {
  it("should show only its header and a spinner before the status is known", () => {
    renderInApp(<SecurityCard />, { auth: null });
    expect(card().querySelector(".spinner-wrap")).toBeTruthy();
    expect(card().querySelector(".badge")).toBeNull();
  });

  it("should show the method, delay and actions only while the protection is active", () => {
    const on = renderInApp(<SecurityCard />, { auth: status({ method: "password" }) });
    expect(card().querySelector(".badge")?.textContent).toBe("Mot de passe");
    expect(card().querySelector(".security-method")?.textContent).toContain("Mot de passe");
    expect((screen.getByRole("combobox") as HTMLSelectElement).value).toBe("10");
    fireEvent.click(screen.getByRole("button", { name: "Verrouiller" }));
    expect(on.lockApp).toHaveBeenCalledWith("manual");
    on.unmount();

    renderInApp(<SecurityCard />, { auth: SWITCHED_OFF });
    expect(card().querySelector(".badge")?.textContent).toBe("Désactivée");
    expect(card().querySelector(".security-disabled")).toBeTruthy();
    expect(screen.queryByRole("combobox")).toBeNull();
    expect(screen.queryByRole("button", { name: "Verrouiller" })).toBeNull();
    expect(screen.getByRole("button", { name: "Activer la protection" })).toBeTruthy();
  });

  it.each([
    ["0", 0, "Le verrouillage automatique est désactivé."],
    ["60", 60, "Délai de verrouillage mis à jour."],
  ])("should send the delay %s and apply the answered status", async (value, minutes, message) => {
    const bridge = installBridge({ set_auto_lock_minutes: (args) => status({ autoLockMinutes: args.minutes as number }) });
    const app = renderInApp(<SecurityCard />, { auth: status() });
    fireEvent.change(screen.getByRole("combobox"), { target: { value } });
    await flush();
    expect(bridge.callsOf("set_auto_lock_minutes")).toEqual([{ minutes }]);
    expect(app.applyAuthStatus).toHaveBeenCalledWith(status({ autoLockMinutes: minutes }));
    expect(app.toasts).toEqual([{ tone: "success", message }]);
  });

  it.each([
    ["answered", (answer: Deferred<AuthStatus>) => answer.resolve(status({ autoLockMinutes: 5 })), []],
    [
      "refused",
      (answer: Deferred<AuthStatus>) => answer.reject("Impossible d'écrire le fichier de protection."),
      [{ tone: "error", message: "Impossible d'écrire le fichier de protection." }],
    ],
  ])(
    "should keep the delay list usable while a delay is saved, and send only the last choice made meanwhile once the first is %s",
    async (_case, settle, firstToasts: Array<{ tone: string; message: string }>) => {
      const answers: Deferred<AuthStatus>[] = [];
      const bridge = installBridge({
        set_auto_lock_minutes: () => {
          answers.push(deferred<AuthStatus>());
          return answers.at(-1)!.promise;
        },
      });
      const app = renderInApp(<SecurityCard />, { auth: status() });
      const select = screen.getByRole("combobox") as HTMLSelectElement;
      select.focus();
      fireEvent.change(select, { target: { value: "5" } });
      fireEvent.change(select, { target: { value: "15" } });
      fireEvent.change(select, { target: { value: "30" } });
      expect([select.disabled, select.value, document.activeElement === select]).toEqual([false, "30", true]);
      expect(bridge.callsOf("set_auto_lock_minutes")).toEqual([{ minutes: 5 }]);
      await act(async () => settle(answers[0]));
      expect(bridge.callsOf("set_auto_lock_minutes")).toEqual([{ minutes: 5 }, { minutes: 30 }]);
      await act(async () => answers[1].resolve(status({ autoLockMinutes: 30 })));
      // Only the last choice's success is told; the first one's refusal still is.
      expect(app.toasts).toEqual([...firstToasts, { tone: "success", message: "Délai de verrouillage mis à jour." }]);
      expect(app.applyAuthStatus).toHaveBeenLastCalledWith(status({ autoLockMinutes: 30 }));
      expect(select.value).toBe("30");
    },
  );

  it("should show the stored delay again when its save is refused", async () => {
    installBridge({
      set_auto_lock_minutes: () => {
        throw "Impossible d'écrire le fichier de protection.";
      },
    });
    const app = renderInApp(<SecurityCard />, { auth: status({ autoLockMinutes: 10 }) });
    const select = screen.getByRole("combobox") as HTMLSelectElement;
    fireEvent.change(select, { target: { value: "5" } });
    await flush();
    expect(app.toasts).toEqual([{ tone: "error", message: "Impossible d'écrire le fichier de protection." }]);
    expect(app.applyAuthStatus).not.toHaveBeenCalled();
    expect(select.value).toBe("10");
  });

  it("should refuse an empty code, show the host's refusal with the code kept, and switch off on success", async () => {
    let accept = false;
    const bridge = installBridge({
      disable_auth: () => {
        if (!accept) throw "Code incorrect. Il reste 4 tentative(s).";
        return SWITCHED_OFF;
      },
    });
    const app = renderInApp(<SecurityCard />, { auth: status() });
    fireEvent.click(screen.getByRole("button", { name: "Désactiver" }));
    fireEvent.click(within(dialog()).getByRole("button", { name: "Désactiver" }));
    expect(within(dialog()).getByText("Saisissez votre code d'accès actuel.")).toBeTruthy();
    expect(bridge.calls).toHaveLength(0);

    const field = within(dialog()).getByPlaceholderText("Votre code PIN actuel") as HTMLInputElement;
    fireEvent.change(field, { target: { value: "12a34" } });
    expect(field.value).toBe("1234");
    expect(within(dialog()).queryByText("Saisissez votre code d'accès actuel.")).toBeNull();
    fireEvent.submit(field.closest("form")!);
    await flush();
    expect(bridge.callsOf("disable_auth")).toEqual([{ secret: "1234" }]);
    expect(within(dialog()).getByText("Code incorrect. Il reste 4 tentative(s).")).toBeTruthy();
    expect(field.value).toBe("1234");

    accept = true;
    fireEvent.click(within(dialog()).getByRole("button", { name: "Désactiver" }));
    await flush();
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(app.applyAuthStatus).toHaveBeenCalledWith(SWITCHED_OFF);
    expect(app.toasts).toEqual([{ tone: "success", message: "Protection de l'application désactivée." }]);
    expect(card().querySelector(".badge")?.textContent).toBe("Désactivée");
  });

  it("should ignore closing and a second request while switching off", async () => {
    const answer = deferred<AuthStatus>();
    const bridge = installBridge({ disable_auth: () => answer.promise });
    renderInApp(<SecurityCard />, { auth: status({ method: "password" }) });
    fireEvent.click(screen.getByRole("button", { name: "Désactiver" }));
    const field = within(dialog()).getByPlaceholderText("Votre mot de passe actuel");
    fireEvent.change(field, { target: { value: "pass word!" } });
    fireEvent.submit(field.closest("form")!);
    fireEvent.submit(field.closest("form")!);
    fireEvent.keyDown(window, { key: "Escape" });
    fireEvent.click(within(dialog()).getByRole("button", { name: "Fermer" }));
    expect(screen.getByRole("dialog")).toBeTruthy();
    expect(bridge.callsOf("disable_auth")).toEqual([{ secret: "pass word!" }]);
    await act(async () => answer.reject("Trop de tentatives."));
    fireEvent.keyDown(window, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("should show an empty change form each time it is opened, and apply a changed code", async () => {
    const changed = status({ method: "password" });
    const bridge = installBridge({ change_auth: () => changed });
    const app = renderInApp(<SecurityCard />, { auth: status() });
    fireEvent.click(screen.getByRole("button", { name: "Modifier le code" }));
    const current = () => within(dialog()).getByPlaceholderText("Votre code PIN actuel") as HTMLInputElement;
    fireEvent.change(current(), { target: { value: "2580" } });
    fireEvent.click(within(dialog()).getByRole("button", { name: "Annuler" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    fireEvent.click(screen.getByRole("button", { name: "Modifier le code" }));
    expect(within(dialog()).getByRole("heading", { name: "Modifier le code d'accès" })).toBeTruthy();
    expect(current().value).toBe("");

    fireEvent.change(current(), { target: { value: "2580" } });
    fireEvent.click(within(dialog()).getByRole("button", { name: /^Mot de passe/ }));
    fireEvent.change(within(dialog()).getByPlaceholderText("Votre nouveau mot de passe"), { target: { value: "cabinet-2026" } });
    fireEvent.change(within(dialog()).getByPlaceholderText("Confirmez le mot de passe"), { target: { value: "cabinet-2026" } });
    fireEvent.click(within(dialog()).getByRole("button", { name: "Enregistrer le code" }));
    await flush();
    expect(bridge.callsOf("change_auth")).toEqual([{ currentSecret: "2580", newMethod: "password", newSecret: "cabinet-2026" }]);
    expect(app.applyAuthStatus).toHaveBeenCalledWith(changed);
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(app.toasts).toEqual([{ tone: "success", message: "Code d'accès modifié." }]);
  });

  it("should switch the protection on from a PIN form and say so", async () => {
    const bridge = installBridge({ setup_auth: () => status() });
    const app = renderInApp(<SecurityCard />, { auth: SWITCHED_OFF });
    fireEvent.click(screen.getByRole("button", { name: "Activer la protection" }));
    expect(within(dialog()).getByText("Choisissez un code PIN ou un mot de passe pour protéger l'accès à Velmora.")).toBeTruthy();
    const [pin, confirmation] = within(dialog()).getAllByPlaceholderText("••••");
    fireEvent.change(pin, { target: { value: "4829" } });
    fireEvent.change(confirmation, { target: { value: "4829" } });
    fireEvent.click(within(dialog()).getByRole("button", { name: "Activer la protection" }));
    await flush();
    expect(bridge.callsOf("setup_auth")).toEqual([{ method: "pin", secret: "4829" }]);
    expect(app.toasts).toEqual([{ tone: "success", message: "Protection de l'application activée." }]);
    expect(screen.queryByRole("dialog")).toBeNull();
    expect(card().querySelector(".badge")?.textContent).toBe("Code PIN");
  });
});
