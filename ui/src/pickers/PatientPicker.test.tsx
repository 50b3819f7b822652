import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useState } from "react";
import { act, fireEvent, render, screen } from "@testing-library/react";
import { deferred, installBridge, removeBridge, type Deferred } from "../../test/fakeBridge";
import { advance, flush, page, patient } from "../../test/pickers";
import type { ListPage, Patient, PatientListItem } from "../api/types";
import { PatientPicker } from "./PatientPicker";

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  removeBridge();
  vi.useRealTimers();
});

describe("PatientPicker", () => {
  const input = () => screen.getByPlaceholderText("Rechercher un patient par nom ou téléphone…") as HTMLInputElement;
  const optionNames = () => [...document.querySelectorAll(".patient-option strong")].map((s) => s.textContent);

  it("should take the focus on appearing and list the first patients without any typing", async () => {
    const bridge = installBridge({ list_patients: () => page([patient(1), patient(2)]) });
    render(<PatientPicker patient={null} onSelect={() => {}} onClear={() => {}} onCreate={() => {}} />);
    await flush();
    expect(document.activeElement).toBe(input());
    expect(bridge.callsOf("list_patients")).toEqual([{ query: "", limit: 8, offset: 0 }]);
    expect(optionNames()).toEqual(["Prénom1 Nom1", "Prénom2 Nom2"]);
    expect(screen.getAllByText("Coordonnées non renseignées")).toHaveLength(2);
  });

  it("should search once 220 ms after the last key and never let an earlier, slower answer replace a later one", async () => {
    const answers = new Map<string, Deferred<ListPage<PatientListItem>>>();
    const bridge = installBridge({
      list_patients: (args) => {
        const answer = deferred<ListPage<PatientListItem>>();
        answers.set(args.query as string, answer);
        return answer.promise;
      },
    });
    render(<PatientPicker patient={null} onSelect={() => {}} onClear={() => {}} onCreate={() => {}} />);
    await flush();
    fireEvent.change(input(), { target: { value: "a" } });
    await advance(100);
    fireEvent.change(input(), { target: { value: "am" } });
    await advance(219);
    expect(bridge.callsOf("list_patients").map((a) => a.query)).toEqual([""]);
    await advance(1);
    expect(bridge.callsOf("list_patients").map((a) => a.query)).toEqual(["", "am"]);
    await act(async () => answers.get("am")!.resolve(page([patient(2)])));
    await act(async () => answers.get("")!.resolve(page([patient(1)])));
    expect(optionNames()).toEqual(["Prénom2 Nom2"]);
  });

  it("should close on a mousedown outside, keep the text, and search again when focused", async () => {
    const bridge = installBridge({ list_patients: () => page([patient(1)]) });
    render(
      <div>
        <button type="button">ailleurs</button>
        <PatientPicker patient={null} onSelect={() => {}} onClear={() => {}} onCreate={() => {}} />
      </div>,
    );
    fireEvent.change(input(), { target: { value: "ben" } });
    await advance(220);
    fireEvent.mouseDown(input());
    expect(document.querySelector(".patient-picker-menu")).not.toBeNull();
    fireEvent.mouseDown(screen.getByText("ailleurs"));
    expect(document.querySelector(".patient-picker-menu")).toBeNull();
    expect(input().value).toBe("ben");
    const before = bridge.callsOf("list_patients").length;
    fireEvent.blur(input());
    fireEvent.focus(input());
    await flush();
    expect(document.querySelector(".patient-picker-menu")).not.toBeNull();
    expect(bridge.callsOf("list_patients").slice(before)).toEqual([{ query: "ben", limit: 8, offset: 0 }]);
  });

  it("should choose an option, empty the text and close; and the create button closes and asks for a new record", async () => {
    installBridge({ list_patients: () => page([patient(4, { clinicalRecord: "123", phone: "71" })]) });
    const onSelect = vi.fn();
    const onCreate = vi.fn();
    render(<PatientPicker patient={null} onSelect={onSelect} onClear={() => {}} onCreate={onCreate} />);
    fireEvent.change(input(), { target: { value: "p" } });
    await advance(220);
    expect(screen.getByText("Fiche clinique 123 · 71")).toBeTruthy();
    fireEvent.click(screen.getByText("Prénom4 Nom4"));
    expect(onSelect).toHaveBeenCalledWith(expect.objectContaining({ id: 4 }));
    expect(input().value).toBe("");
    expect(document.querySelector(".patient-picker-menu")).toBeNull();
    fireEvent.focus(input());
    await flush();
    fireEvent.click(screen.getByText("Créer une nouvelle fiche patient"));
    expect(onCreate).toHaveBeenCalledTimes(1);
    expect(document.querySelector(".patient-picker-menu")).toBeNull();
  });

  it.each([
    ["an empty result", () => page([]), "Aucun patient ne correspond à cette recherche."],
    [
      "a failure",
      () => {
        throw "Base verrouillée.";
      },
      "Base verrouillée.",
    ],
  ])("should show %s in the menu, with the create button", async (_name, handler, message) => {
    installBridge({ list_patients: handler });
    render(<PatientPicker patient={null} onSelect={() => {}} onClear={() => {}} onCreate={() => {}} />);
    await flush();
    expect(document.querySelector(".patient-picker-state")?.textContent).toBe(message);
    expect(screen.getByText("Créer une nouvelle fiche patient")).toBeTruthy();
  });

  it("should show the chosen patient's card, with dashes for an unknown sex, and clear it from both actions", () => {
    const onClear = vi.fn();
    const chosen: Patient = { ...patient(7), allergies: "Pénicilline" };
    const { container, rerender } = render(<PatientPicker patient={chosen} onSelect={() => {}} onClear={onClear} onCreate={() => {}} />);
    expect(container.querySelector(".selected-patient-main span")?.textContent).toBe("—");
    expect(container.querySelector(".selected-patient-allergy")?.textContent).toBe("Allergie : Pénicilline");
    fireEvent.click(screen.getByRole("button", { name: "Changer" }));
    fireEvent.click(screen.getByRole("button", { name: "Retirer le patient" }));
    expect(onClear).toHaveBeenCalledTimes(2);
    rerender(
      <PatientPicker
        patient={{ ...chosen, sex: "M", phone: "22", clinicalRecord: "9", allergies: null }}
        onSelect={() => {}}
        onClear={onClear}
        onCreate={() => {}}
      />,
    );
    expect(container.querySelector(".selected-patient-main span")?.textContent).toBe("Homme · 22 · Fiche clinique 9");
    expect(container.querySelector(".selected-patient-allergy")).toBeNull();
  });

  it("PatientPicker: focus moves to the chosen patient's card", async () => {
    function Editor() {
      const [chosen, setChosen] = useState<Patient | null>(null);
      return <PatientPicker patient={chosen} onSelect={setChosen} onClear={() => setChosen(null)} onCreate={() => {}} />;
    }
    installBridge({ list_patients: () => page([patient(1), patient(2)]) });
    render(<Editor />);
    await flush();
    const box = screen.getByRole("combobox");
    fireEvent.keyDown(box, { key: "ArrowDown" });
    fireEvent.keyDown(box, { key: "Enter" });
    expect(document.activeElement).toBe(screen.getByRole("group", { name: "Patient : Prénom2 Nom2" }));
  });
});
