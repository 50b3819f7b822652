// usePickerKeys has no screen of its own: each case runs through both
// pickers that use it.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { fireEvent, render, screen } from "@testing-library/react";
import { installBridge, removeBridge } from "../../test/fakeBridge";
import { advance, medication, page, patient } from "../../test/pickers";
import { MedicationPicker } from "./MedicationPicker";
import { PatientPicker } from "./PatientPicker";

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(() => {
  removeBridge();
  vi.useRealTimers();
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
});
