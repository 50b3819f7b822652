import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { act, fireEvent, render, screen } from "@testing-library/react";
import { deferred, installBridge, removeBridge, type Deferred } from "../../test/fakeBridge";
import { advance, flush, medication, page } from "../../test/pickers";
import type { ListPage, Medication } from "../api/types";
import { LockLayer } from "../app/LockLayer";
import { MedicationPicker } from "./MedicationPicker";

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  removeBridge();
  vi.useRealTimers();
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

  it("should keep its list closed when the lock hands focus back, and open it on a click", async () => {
    installBridge({ list_medications: () => page([medication(1)]) });
    const menu = () => document.querySelector(".med-picker-menu");
    const screens = (locked: boolean) => (
      <>
        <MedicationPicker onSelect={() => {}} onFreeText={() => {}} />
        {locked ? (
          <LockLayer>
            <input aria-label="Code PIN" autoFocus />
          </LockLayer>
        ) : null}
      </>
    );
    const { rerender } = render(screens(false));
    act(() => input().focus());
    await flush();
    expect(menu()).not.toBeNull();
    rerender(screens(true));
    expect(document.activeElement).toBe(screen.getByLabelText("Code PIN"));
    expect(menu()).toBeNull();
    rerender(screens(false));
    expect(document.activeElement).toBe(input());
    await flush();
    expect(menu()).toBeNull();
    fireEvent.click(input());
    await flush();
    expect(menu()).not.toBeNull();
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
