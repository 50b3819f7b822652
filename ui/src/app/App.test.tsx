import { describe, expect, it, vi, afterEach } from "vitest";
import { act, fireEvent, render, screen } from "@testing-library/react";
import { App } from "./App";

function deferred<T>() {
  let resolve!: (v: T) => void;
  let reject!: (e: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

afterEach(() => {
  delete window.velmoraBridge;
});

describe("App protection status", () => {
  it("should show the error screen when the status can't be read, and the loader again on retry", async () => {
    const calls: Array<ReturnType<typeof deferred<unknown>>> = [];
    window.velmoraBridge = {
      invoke: vi.fn((command: string) => {
        if (command !== "get_auth_status") return Promise.reject("inconnu");
        const d = deferred<unknown>();
        calls.push(d);
        return d.promise;
      }),
    };
    render(<App />);
    expect(screen.getByText("Vérification de la protection…")).toBeTruthy();
    await act(async () => calls[calls.length - 1].reject("Fichier de protection illisible."));
    expect(screen.getByText("Impossible de vérifier l'accès")).toBeTruthy();
    expect(screen.getByText("Fichier de protection illisible.")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Réessayer" }));
    expect(screen.getByText("Vérification de la protection…")).toBeTruthy();
  });
});
