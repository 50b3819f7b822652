import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useState } from "react";
import { act, fireEvent, render, screen } from "@testing-library/react";
import { deferred, installBridge, removeBridge, type Deferred } from "../../test/fakeBridge";
import type { ListPage, Medication, Patient, PatientListItem } from "../api/types";
import { MedicationPicker } from "./MedicationPicker";
import { PatientPicker } from "./PatientPicker";
import { patientListItem } from "../../test/fixtures";

function patient(id: number, over: Partial<PatientListItem> = {}): PatientListItem {
  return patientListItem({ id, firstName: `Prénom${id}`, lastName: `Nom${id}`, ...over });
}

function medication(id: number, over: Partial<Medication> = {}): Medication {
  return { id, code: "", name: `Med${id}`, dci: "", category: "", price: 1.5, refPrice: 0, ap: "", isCustom: false, ...over };
}

function page<T>(items: T[], total = items.length): ListPage<T> {
  return { items, total };
}

async function flush() {
  await act(async () => {
    for (let i = 0; i < 5; i++) await Promise.resolve();
  });
}

async function advance(ms: number) {
  await act(async () => {
    vi.advanceTimersByTime(ms);
  });
  await flush();
}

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
});

describe("MedicationPicker", () => {
  const input = () => screen.getByPlaceholderText("Rechercher un médicament par nom, DCI ou code…") as HTMLInputElement;

  function setup(search: (query: string) => ListPage<Medication>) {
    const bridge = installBridge({ list_medications: (args) => search(args.query as string) });
    const onSelect = vi.fn();
    const onFreeText = vi.fn();
    render(<MedicationPicker onSelect={onSelect} onFreeText={onFreeText} />);
    return { bridge, onSelect, onFreeText };
  }

  async function type(text: string) {
    fireEvent.change(input(), { target: { value: text } });
    await advance(220);
  }

  it("should make a free line of the trimmed text on Enter when nothing matches", async () => {
    const { bridge, onSelect, onFreeText } = setup(() => page([]));
    await type("  Sirop maison ");
    expect(bridge.callsOf("list_medications").at(-1)).toEqual({ query: "  Sirop maison ", category: "", limit: 18, offset: 0 });
    expect(screen.getByText("Aucun médicament trouvé dans la base.")).toBeTruthy();
    expect(screen.getByText("Ajouter « Sirop maison » comme médicament libre")).toBeTruthy();
    fireEvent.keyDown(input(), { key: "ArrowDown" });
    fireEvent.keyDown(input(), { key: "Enter" });
    expect(onFreeText).toHaveBeenCalledWith("Sirop maison");
    expect(onSelect).not.toHaveBeenCalled();
    expect(input().value).toBe("");
    expect(document.querySelector(".med-picker-menu")).toBeNull();
  });

  it("should move the highlight with the arrows, stopping at both ends, and add the highlighted medication on Enter", async () => {
    const { onSelect, onFreeText } = setup(() => page([medication(1), medication(2)], 40));
    await type("med");
    expect(document.querySelector(".med-picker-head span")?.textContent).toBe("40 résultats");
    const active = () => document.querySelector(".med-option-active strong")?.textContent;
    expect(active()).toBe("Med1");
    fireEvent.keyDown(input(), { key: "ArrowDown" });
    fireEvent.keyDown(input(), { key: "ArrowDown" });
    expect(active()).toBe("Med2");
    fireEvent.keyDown(input(), { key: "ArrowUp" });
    fireEvent.keyDown(input(), { key: "ArrowUp" });
    expect(active()).toBe("Med1");
    fireEvent.mouseEnter(screen.getByText("Med2").closest("button")!);
    expect(active()).toBe("Med2");
    fireEvent.keyDown(input(), { key: "Enter" });
    expect(onSelect).toHaveBeenCalledWith(expect.objectContaining({ id: 2 }));
    expect(onFreeText).not.toHaveBeenCalled();
  });

  it("should show a medication's DCI or its absence, its code, price and category tag", async () => {
    setup(() => page([medication(1, { dci: "Paracétamol", code: "C12", category: "Antalgique", price: 2.35 }), medication(2)]));
    await type("x");
    const small = [...document.querySelectorAll(".med-option-main small")].map((s) => s.textContent);
    expect(small).toEqual(["Paracétamol · Code C12", "DCI non renseignée"]);
    expect(document.querySelector(".cat-tag")?.className).toBe("cat-tag cat-antalgique");
    expect(document.querySelector(".med-option-price")?.textContent).toMatch(/^2[,.]350 DT$/);
    expect(document.querySelector(".med-picker-head span")?.textContent).toBe("2 résultats");
  });

  it("should empty the text on Effacer and keep the menu open with suggestions", async () => {
    const { bridge } = setup((query) => page(query === "" ? [medication(9)] : [medication(1)], 1));
    await type("amox");
    expect(document.querySelector(".med-picker-head span")?.textContent).toBe("1 résultat");
    fireEvent.click(screen.getByRole("button", { name: "Effacer" }));
    expect(input().value).toBe("");
    await advance(220);
    expect(document.querySelector(".med-picker-menu")).not.toBeNull();
    expect(document.querySelector(".med-picker-head span")?.textContent).toBe("Suggestions de la base");
    expect(bridge.callsOf("list_medications").at(-1)?.query).toBe("");
    expect(screen.getByText("Med9")).toBeTruthy();
    expect(screen.queryByRole("button", { name: "Effacer" })).toBeNull();
  });

  describe("Enter while the search of the typed text is still pending", () => {
    // Each search answers only when the test says so, as a slow host would.
    function slowSetup() {
      const answers: Array<{ query: string; answer: Deferred<ListPage<Medication>> }> = [];
      const bridge = installBridge({
        list_medications: (args) => {
          const answer = deferred<ListPage<Medication>>();
          answers.push({ query: args.query as string, answer });
          return answer.promise;
        },
      });
      const onSelect = vi.fn();
      const onFreeText = vi.fn();
      render(<MedicationPicker onSelect={onSelect} onFreeText={onFreeText} />);
      const answerLast = async (query: string, items: Medication[]) => {
        const last = answers.at(-1)!;
        expect(last.query).toBe(query);
        await act(async () => last.answer.resolve(page(items)));
      };
      return { bridge, onSelect, onFreeText, answerLast };
    }
    const SCANNED = medication(7, { name: "Augmentin 1 g", code: "6001234" });

    it.each([
      ["a catalogue code", "6001234", [SCANNED], 7, null],
      ["a text that matches nothing", "Sirop maison", [], null, "Sirop maison"],
    ])("should wait for the answer to %s and then act on it, not on the earlier list", async (_name, typed, answer, selectedId, freeText) => {
      const { onSelect, onFreeText, answerLast } = slowSetup();
      fireEvent.focus(input());
      await advance(0);
      await answerLast("", [medication(1), medication(2)]);
      expect(screen.getByText("Med1")).toBeTruthy();

      fireEvent.change(input(), { target: { value: typed } });
      fireEvent.keyDown(input(), { key: "Enter" });
      await advance(220);
      expect(onSelect).not.toHaveBeenCalled();
      expect(onFreeText).not.toHaveBeenCalled();

      await answerLast(typed, answer);
      if (selectedId === null) expect(onSelect).not.toHaveBeenCalled();
      else expect(onSelect.mock.calls).toEqual([[expect.objectContaining({ id: selectedId })]]);
      expect(onFreeText.mock.calls).toEqual(freeText === null ? [] : [[freeText]]);
      expect(input().value).toBe("");
      expect(document.querySelector(".med-picker-menu")).toBeNull();

      // The emptied box with the menu closed adds nothing more.
      fireEvent.keyDown(input(), { key: "Enter" });
      await advance(220);
      expect(onSelect.mock.calls.length + onFreeText.mock.calls.length).toBe(1);
    });

    it("should forget an Enter once the text changes or the menu closes before the answer", async () => {
      const { onSelect, onFreeText, answerLast } = slowSetup();
      fireEvent.change(input(), { target: { value: "amo" } });
      fireEvent.keyDown(input(), { key: "Enter" });
      fireEvent.change(input(), { target: { value: "amox" } });
      await advance(220);
      await answerLast("amox", [medication(1)]);
      expect(onSelect).not.toHaveBeenCalled();

      fireEvent.change(input(), { target: { value: "doli" } });
      fireEvent.keyDown(input(), { key: "Enter" });
      fireEvent.keyDown(input(), { key: "Escape" });
      await advance(220);
      fireEvent.focus(input());
      await advance(0);
      await answerLast("doli", [medication(2)]);
      expect(onSelect).not.toHaveBeenCalled();
      expect(onFreeText).not.toHaveBeenCalled();
      expect(screen.getByText("Med2")).toBeTruthy();
    });
  });

  it("should close on Escape and do nothing on Enter with a blank text and no entry", async () => {
    const { onFreeText } = setup(() => page([]));
    await type("   ");
    fireEvent.keyDown(input(), { key: "Enter" });
    expect(onFreeText).not.toHaveBeenCalled();
    expect(document.querySelector(".med-free")).toBeNull();
    fireEvent.keyDown(input(), { key: "Escape" });
    expect(document.querySelector(".med-picker-menu")).toBeNull();
  });
});

describe("both pickers as comboboxes", () => {
  // Each picker with twelve entries to walk, rendered beside a button that
  // stands for the next field of the editor.
  const pickers = [
    {
      name: "PatientPicker",
      option: ".patient-option",
      menu: ".patient-picker-menu",
      mount(onPick: (name: string) => void) {
        installBridge({ list_patients: () => page(Array.from({ length: 12 }, (_, i) => patient(i + 1))) });
        render(
          <>
            <PatientPicker patient={null} onSelect={(p) => onPick(`${p.firstName} ${p.lastName}`)} onClear={() => {}} onCreate={() => {}} />
            <button type="button">Suivant</button>
          </>,
        );
      },
      third: "Prénom3 Nom3",
    },
    {
      name: "MedicationPicker",
      option: ".med-option",
      menu: ".med-picker-menu",
      mount(onPick: (name: string) => void) {
        installBridge({ list_medications: () => page(Array.from({ length: 12 }, (_, i) => medication(i + 1)), 40) });
        render(
          <>
            <MedicationPicker onSelect={(m) => onPick(m.name)} onFreeText={() => {}} autoFocus />
            <button type="button">Suivant</button>
          </>,
        );
      },
      third: "Med3",
    },
  ];

  async function opened(picker: (typeof pickers)[number], onPick: (name: string) => void = () => {}) {
    picker.mount(onPick);
    const box = screen.getByRole("combobox");
    fireEvent.focus(box);
    fireEvent.change(box, { target: { value: "n" } });
    await advance(220);
    return box as HTMLInputElement;
  }

  it.each(pickers)("$name: the highlight is named by aria-activedescendant and scrolled into view at each arrow", async (picker) => {
    const scrolled: Array<[string | null, unknown]> = [];
    const spy = vi.spyOn(Element.prototype, "scrollIntoView").mockImplementation(function (this: Element, how) {
      scrolled.push([this.id, how]);
    });
    const box = await opened(picker);
    const listbox = screen.getByRole("listbox");
    expect([box.getAttribute("aria-expanded"), box.getAttribute("aria-controls")]).toEqual(["true", listbox.id]);
    for (let i = 0; i < 10; i++) fireEvent.keyDown(box, { key: "ArrowDown" });
    const options = screen.getAllByRole("option");
    const highlighted = options.filter((o) => o.getAttribute("aria-selected") === "true");
    expect(highlighted).toEqual([options[10]]);
    expect(box.getAttribute("aria-activedescendant")).toBe(options[10].id);
    expect(scrolled.at(-1)).toEqual([options[10].id, { block: "nearest" }]);
    // The mouse highlights what it is over, which is in view already.
    const before = scrolled.length;
    fireEvent.mouseEnter(options[2]);
    expect(box.getAttribute("aria-activedescendant")).toBe(options[2].id);
    expect(scrolled.length).toBe(before);
    spy.mockRestore();
  });

  it.each(pickers)("$name: the options are no Tab stops, Enter takes the highlighted one", async (picker) => {
    const picked = vi.fn();
    const box = await opened(picker, picked);
    expect(screen.getAllByRole("option").map((o) => o.tabIndex)).toEqual(Array(12).fill(-1));
    fireEvent.keyDown(box, { key: "ArrowDown" });
    fireEvent.keyDown(box, { key: "ArrowDown" });
    fireEvent.keyDown(box, { key: "Enter" });
    expect(picked).toHaveBeenCalledWith(picker.third);
  });

  it.each(pickers.flatMap((picker) => [
    { ...picker, way: "Escape", leave: (box: HTMLElement) => fireEvent.keyDown(box, { key: "Escape" }) },
    { ...picker, way: "focus leaving", leave: (box: HTMLElement) => fireEvent.blur(box, { relatedTarget: screen.getByText("Suivant") }) },
  ]))("$name: $way closes the menu", async ({ leave, menu }) => {
    const box = await opened(pickers.find((p) => p.menu === menu)!);
    // Focus moving to the picker's own buttons keeps it open.
    fireEvent.blur(box, { relatedTarget: document.querySelector(`${menu} button:not([role])`) });
    expect(document.querySelector(menu)).not.toBeNull();
    leave(box);
    expect(document.querySelector(menu)).toBeNull();
    expect(box.getAttribute("aria-expanded")).toBe("false");
    expect(box.getAttribute("aria-activedescendant")).toBeNull();
  });

  it.each([
    ["PatientPicker", "list_patients", () => <PatientPicker patient={null} onSelect={() => {}} onClear={() => {}} onCreate={() => {}} />],
    ["MedicationPicker", "list_medications", () => <MedicationPicker onSelect={() => {}} onFreeText={() => {}} />],
  ])("%s: the input names no list while its menu shows none", async (_name, command, picker) => {
    installBridge({ [command]: () => page([]) });
    render(picker());
    const box = screen.getByRole("combobox");
    fireEvent.focus(box);
    fireEvent.change(box, { target: { value: "zz" } });
    await advance(220);
    expect([screen.queryByRole("listbox"), box.getAttribute("aria-expanded"), box.getAttribute("aria-controls")]).toEqual([null, "true", null]);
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

describe("the medication menu's side", () => {
  it("should open upwards when the input sits at the bottom of the window", async () => {
    const rect = vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockReturnValue({ top: 820, bottom: 864 } as DOMRect);
    const height = window.innerHeight;
    window.innerHeight = 900;
    installBridge({ list_medications: () => page([medication(1)]) });
    render(<MedicationPicker onSelect={() => {}} onFreeText={() => {}} />);
    fireEvent.focus(screen.getByRole("combobox"));
    await flush();
    expect(document.querySelector(".med-picker-menu")?.classList.contains("med-picker-menu-up")).toBe(true);
    rect.mockRestore();
    window.innerHeight = height;
  });
});
