// The date fields of one form, for the one check their value cannot make: a
// date field whose text is not a whole, real date (half-typed, as "12/04",
// or a day the month lacks) keeps its last value and says what it lacks (the
// kit's DateField). The form asks the fields themselves before saving, so
// that such a date is refused with its label instead of being saved as the
// value it held before.
import { useCallback, useRef } from "react";
import { dateTextOf, type DateProblem } from "./dateText";

/** What a form says of a date field whose text is not a usable date. */
function dateProblemMessage(label: string, problem: DateProblem, max: string | null): string {
  if (problem === "impossible") return `La date « ${label} » n'existe pas : vérifiez le jour et le mois.`;
  if (problem === "late") return `La date « ${label} » ne peut pas dépasser le ${dateTextOf(max ?? "")}.`;
  return `La date « ${label} » est incomplète : saisissez le jour, le mois et l'année.`;
}

export interface DateGuard {
  /** The ref of the date field known by `label`. */
  field: (label: string) => (input: HTMLInputElement | null) => void;
  /** The message for the first field holding an unusable date, or null when every date is whole or empty. */
  incomplete: () => string | null;
}

export function useDateGuard(): DateGuard {
  const inputs = useRef(new Map<string, HTMLInputElement>());
  const refs = useRef(new Map<string, (input: HTMLInputElement | null) => void>());
  // One ref per label, kept across renders, so that React does not detach and
  // reattach every field on each key press.
  const field = useCallback((label: string) => {
    let ref = refs.current.get(label);
    if (!ref) {
      ref = (input) => {
        if (input) inputs.current.set(label, input);
        else inputs.current.delete(label);
      };
      refs.current.set(label, ref);
    }
    return ref;
  }, []);
  const incomplete = useCallback(() => {
    for (const [label, input] of inputs.current) {
      const problem = input.dataset.dateProblem as DateProblem | undefined;
      if (input.isConnected && problem) return dateProblemMessage(label, problem, input.dataset.dateMax ?? null);
    }
    return null;
  }, []);
  return { field, incomplete };
}
