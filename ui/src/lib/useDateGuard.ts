// The date fields of one form, for the one check their value cannot make: a
// date field holding a partial or unreadable date ("12/__/____", as typing
// digits without separators leaves it) reports an empty value, the same as a
// field left blank. The form asks the fields themselves before saving, so
// that such a date is refused with its label instead of being dropped.
import { useCallback, useRef } from "react";

/** What a form says of a date field that holds an incomplete date. */
function incompleteDateMessage(label: string): string {
  return `La date « ${label} » est incomplète : saisissez le jour, le mois et l'année.`;
}

export interface DateGuard {
  /** The ref of the date field known by `label`. */
  field: (label: string) => (input: HTMLInputElement | null) => void;
  /** The message for the first field holding an incomplete date, or null when every date is whole or empty. */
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
      if (input.isConnected && input.validity.badInput) return incompleteDateMessage(label);
    }
    return null;
  }, []);
  return { field, incomplete };
}
