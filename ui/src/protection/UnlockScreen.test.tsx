import { afterEach, describe, expect, it, vi } from "vitest";
import { act, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { deferred, installBridge, removeBridge } from "../../test/fakeBridge";
import { profile, status } from "../../test/fixtures";
import type { AuthStatus, Profile } from "../api/types";
import { AppContext, type AppContextValue } from "../app/AppContext";
import { UnlockScreen } from "./UnlockScreen";

afterEach(() => {
  removeBridge();
  vi.useRealTimers();
});

function renderUnlock(initial: AuthStatus, who: Profile = profile()) {
  const toast = { success: vi.fn(), error: vi.fn(), info: vi.fn() };
  const onUnlocked = vi.fn();
  const changes: AuthStatus[] = [];
  function Harness() {
    const [current, setCurrent] = useState(initial);
    return (
      <AppContext.Provider value={{ toast } as unknown as AppContextValue}>
        <UnlockScreen
          status={current}
          profile={who}
          onUnlocked={onUnlocked}
          onStatusChange={(next) => {
            changes.push(next);
            setCurrent(next);
          }}
        />
      </AppContext.Provider>
    );
  }
  render(<Harness />);
  return { toast, onUnlocked, changes };
}

const pinField = () => screen.getByLabelText("Code PIN") as HTMLInputElement;
const key = (name: string) => screen.getByRole("button", { name }) as HTMLButtonElement;

describe("UnlockScreen", () => {
  it("should read the doctor's name, avatar and clinic from the profile, and fall back without one", () => {
    renderUnlock(status(), profile({ doctorName: "Karim Haddad", specialty: "Pédiatrie" }));
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Bonjour, Karim Haddad");
    expect(document.querySelector(".auth-avatar")?.textContent).toBe("Dr");
    expect(screen.getByText("Pédiatrie")).toBeTruthy();
  });

  it("should greet an unnamed practice", () => {
    renderUnlock(status({ method: "password" }));
    expect(screen.getByRole("heading", { level: 1 }).textContent).toBe("Déverrouillez Velmora");
    expect(document.querySelector(".auth-avatar")?.textContent).toBe("Rx");
    expect(screen.getByText("Votre espace Velmora")).toBeTruthy();
    expect(document.querySelector(".auth-profile small")?.textContent).toBe("Cabinet médical");
    expect(screen.getByLabelText("Mot de passe")).toBeTruthy();
  });

  it("should keep at most eight digits in the PIN field", () => {
    renderUnlock(status());
    fireEvent.change(pinField(), { target: { value: "12a3456789" } });
    expect(pinField().value).toBe("12345678");
  });

  it("should ask for the code when it is empty and send nothing", () => {
    const bridge = installBridge({});
    renderUnlock(status());
    fireEvent.submit(document.querySelector("form")!);
    expect(screen.getByText("Saisissez votre code PIN.")).toBeTruthy();
    expect(bridge.calls).toEqual([]);
  });

  it("should send a short PIN typed with Enter although the keypad can't", async () => {
    const bridge = installBridge({
      verify_auth: () => {
        throw "Code incorrect. Il reste 4 tentatives.";
      },
      get_auth_status: () => status({ failedAttempts: 1 }),
    });
    renderUnlock(status());
    fireEvent.change(pinField(), { target: { value: "12" } });
    expect(key("Valider le code PIN").disabled).toBe(true);
    await act(async () => {
      fireEvent.submit(document.querySelector("form")!);
    });
    expect(bridge.callsOf("verify_auth")).toEqual([{ secret: "12" }]);
    expect(screen.getByText("Code incorrect. Il reste 4 tentatives.")).toBeTruthy();
    expect(pinField().value).toBe("");
  });

  it("should unlock with the answered status and a success toast", async () => {
    const unlocked = status({ failedAttempts: 0 });
    installBridge({ verify_auth: () => unlocked });
    const { toast, onUnlocked } = renderUnlock(status({ failedAttempts: 2 }));
    for (const digit of ["2", "5", "8", "0"]) fireEvent.click(key(digit));
    await act(async () => {
      fireEvent.click(key("Valider le code PIN"));
    });
    expect(onUnlocked).toHaveBeenCalledWith(unlocked);
    expect(toast.success).toHaveBeenCalledWith("Accès déverrouillé.");
  });

  it("should ignore a second submit while the code is being checked", async () => {
    const answer = deferred<unknown>();
    const bridge = installBridge({ verify_auth: () => answer.promise });
    renderUnlock(status());
    fireEvent.change(pinField(), { target: { value: "2580" } });
    fireEvent.submit(document.querySelector("form")!);
    fireEvent.submit(document.querySelector("form")!);
    expect(bridge.callsOf("verify_auth")).toHaveLength(1);
    await act(async () => answer.resolve(status()));
  });

  it("should start the countdown after the fifth failure, disable everything, and clear it all at 0:00", async () => {
    vi.useFakeTimers();
    installBridge({
      verify_auth: () => {
        throw "Trop de tentatives. Réessayez dans 60 secondes.";
      },
      get_auth_status: () => status({ failedAttempts: 5, lockoutRemainingSeconds: 60 }),
    });
    const { changes } = renderUnlock(status({ failedAttempts: 4 }));
    fireEvent.change(pinField(), { target: { value: "0000" } });
    await act(async () => {
      fireEvent.submit(document.querySelector("form")!);
    });
    expect(changes.map((c) => c.lockoutRemainingSeconds)).toEqual([60]);
    const warning = document.querySelector(".alert-warning")!;
    expect(warning.textContent).toBe(
      "Trop de tentativesPour protéger vos données, l'accès est temporairement bloqué. Réessayez dans 1:00.",
    );
    expect(pinField().disabled).toBe(true);
    expect(key("Déverrouiller").disabled).toBe(true);
    expect([...document.querySelectorAll<HTMLButtonElement>(".pin-key")].every((b) => b.disabled)).toBe(true);
    act(() => vi.advanceTimersByTime(1000));
    expect(document.querySelector(".alert-warning strong:last-child")?.textContent).toBe("0:59");
    for (let i = 0; i < 59; i++) act(() => vi.advanceTimersByTime(1000));
    expect(document.querySelector(".alert")).toBeNull();
    expect(pinField().disabled).toBe(false);
  });

  it.each([
    ["pin", "Code PIN", "Valider le code PIN"],
    ["password", "Mot de passe", "Déverrouiller"],
  ] as const)("should give the %s field the focus back after a refused try", async (method, label, submit) => {
    installBridge({
      verify_auth: () => {
        throw "Code incorrect.";
      },
      get_auth_status: () => status({ method, failedAttempts: 1 }),
    });
    renderUnlock(status({ method }));
    fireEvent.change(screen.getByLabelText(label), { target: { value: "25801" } });
    // Pressing a button moves the focus to it, as the mouse does.
    key(submit).focus();
    await act(async () => {
      fireEvent.click(key(submit));
    });
    expect(screen.getByText("Code incorrect.")).toBeTruthy();
    expect(document.activeElement).toBe(screen.getByLabelText(label));
  });

  it.each([
    ["after the fifth failure", status({ failedAttempts: 4 }), true],
    ["for a lockout already running at start", status({ failedAttempts: 5, lockoutRemainingSeconds: 3 }), false],
  ])("should give the PIN field the focus once the lockout ends, %s", async (_case, initial, tryOnce) => {
    vi.useFakeTimers();
    installBridge({
      verify_auth: () => {
        throw "Trop de tentatives. Réessayez dans 3 secondes.";
      },
      get_auth_status: () => status({ failedAttempts: 5, lockoutRemainingSeconds: 3 }),
    });
    renderUnlock(initial);
    if (tryOnce) {
      fireEvent.change(pinField(), { target: { value: "0000" } });
      await act(async () => {
        fireEvent.submit(document.querySelector("form")!);
      });
    }
    expect(pinField().disabled).toBe(true);
    // The web view drops the focus of a disabled field.
    (document.activeElement as HTMLElement | null)?.blur();
    expect(document.querySelector(".alert-warning")?.getAttribute("role")).toBe("status");
    for (let i = 0; i < 3; i++) act(() => vi.advanceTimersByTime(1000));
    expect(document.activeElement).toBe(pinField());
  });

  it("should announce a refused code at once", async () => {
    installBridge({
      verify_auth: () => {
        throw "Code incorrect.";
      },
      get_auth_status: () => status({ failedAttempts: 1 }),
    });
    renderUnlock(status());
    fireEvent.change(pinField(), { target: { value: "2580" } });
    await act(async () => {
      fireEvent.submit(document.querySelector("form")!);
    });
    expect(screen.getByRole("alert").textContent).toBe("Code incorrect.");
  });

  it("should show a lockout already running at once", () => {
    renderUnlock(status({ failedAttempts: 5, lockoutRemainingSeconds: 42 }));
    expect(document.querySelector(".alert-warning strong:last-child")?.textContent).toBe("0:42");
    expect(pinField().disabled).toBe(true);
  });

  it("should show and hide the password", () => {
    renderUnlock(status({ method: "password" }));
    const field = screen.getByLabelText("Mot de passe") as HTMLInputElement;
    expect(field.type).toBe("password");
    fireEvent.click(key("Afficher le mot de passe"));
    expect(field.type).toBe("text");
  });
});
