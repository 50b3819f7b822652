import { describe, expect, it, vi } from "vitest";
import { act, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { useDateGuard } from "../lib/useDateGuard";
import { DateField } from "./DateField";
import { Field } from "./Field";

/** Types `text` key by key at the end of `input`, as a keyboard does. */
function typeKeys(input: HTMLInputElement, text: string) {
  for (const key of text) fireEvent.change(input, { target: { value: input.value + key } });
}

function Form({ initial = "", max, onValue }: { initial?: string; max?: string; onValue?: (value: string) => void }) {
  const [value, setValue] = useState(initial);
  const dates = useDateGuard();
  const [said, setSaid] = useState<string | null>(null);
  return (
    <>
      <Field label="Date de naissance">
        <DateField
          ref={dates.field("Date de naissance")}
          max={max}
          value={value}
          onChange={(next) => {
            setValue(next);
            onValue?.(next);
          }}
        />
      </Field>
      <output aria-label="valeur">{value}</output>
      <button type="button" onClick={() => setValue("2026-12-17")}>
        Aujourd'hui
      </button>
      <button type="button" onClick={() => setSaid(dates.incomplete())}>
        Enregistrer
      </button>
      <p aria-label="refus">{said}</p>
    </>
  );
}

const field = () => screen.getByLabelText("Date de naissance") as HTMLInputElement;
const shown = () => screen.getByLabelText("valeur").textContent;
const alertText = () => screen.queryByRole("alert")?.textContent ?? null;

describe("DateField", () => {
  it.each(["14031985", "14/03/1985", "14.03.1985", "14-03-1985"])(
    "should read %j typed key by key as 14 March 1985, shown day first",
    (typed) => {
      const onValue = vi.fn();
      render(<Form onValue={onValue} />);
      expect(field().placeholder).toBe("jj/mm/aaaa");
      typeKeys(field(), typed);
      expect([field().value, shown(), alertText()]).toEqual(["14/03/1985", "1985-03-14", null]);
      expect(onValue.mock.calls).toEqual([["1985-03-14"]]);
    },
  );

  it("should refuse a key that is no part of a date aloud, keep what was typed and take the next digit", () => {
    render(<Form />);
    field().focus();
    typeKeys(field(), "14x");
    expect([field().value, alertText()]).toEqual(["14", "En chiffres, le jour d'abord : jj/mm/aaaa (14/03/1985)."]);
    expect(field().getAttribute("aria-invalid")).toBe("true");
    typeKeys(field(), "13");
    expect([field().value, alertText()]).toEqual(["14/1", "Le mois va de 1 à 12."]);
    typeKeys(field(), "2");
    expect([field().value, alertText(), field().getAttribute("aria-invalid")]).toEqual(["14/12", null, null]);
  });

  it.each([
    ["1204", "Date incomplète : jour, mois et année (jj/mm/aaaa).", "La date « Date de naissance » est incomplète : saisissez le jour, le mois et l'année."],
    ["31022026", "Cette date n'existe pas : vérifiez le jour et le mois.", "La date « Date de naissance » n'existe pas : vérifiez le jour et le mois."],
    ["01012101", "La date ne peut pas dépasser le 31/12/2100.", "La date « Date de naissance » ne peut pas dépasser le 31/12/2100."],
  ])("should keep the last date for %j, say what is wrong once the caret leaves, and have the form refuse it", (typed, said, refused) => {
    render(<Form initial="1985-03-14" max="2100-12-31" />);
    field().focus();
    fireEvent.change(field(), { target: { value: "" } });
    expect(shown()).toBe("");
    typeKeys(field(), typed);
    act(() => field().blur());
    expect([shown(), alertText()]).toEqual(["", said]);
    fireEvent.click(screen.getByRole("button", { name: "Enregistrer" }));
    expect(screen.getByLabelText("refus").textContent).toBe(refused);
  });

  it("should show a date set from outside, write a one-digit day in full once left, and tell an emptied field", () => {
    const onValue = vi.fn();
    render(<Form initial="1985-03-14" onValue={onValue} />);
    expect(field().value).toBe("14/03/1985");
    fireEvent.click(screen.getByRole("button", { name: "Aujourd'hui" }));
    expect(field().value).toBe("17/12/2026");
    field().focus();
    fireEvent.change(field(), { target: { value: "" } });
    typeKeys(field(), "5/3/1980");
    expect([field().value, shown()]).toEqual(["05/03/1980", "1980-03-05"]);
    fireEvent.change(field(), { target: { value: "" } });
    expect(onValue.mock.calls).toEqual([[""], ["1980-03-05"], [""]]);
    fireEvent.click(screen.getByRole("button", { name: "Enregistrer" }));
    expect(screen.getByLabelText("refus").textContent).toBe("");
  });
});
