// The keyboard of both pickers, which behave as one combobox: focus stays
// in the search input while the arrows move a highlight over the options
// (never Tab: the options are not Tab stops), Enter takes the highlighted
// option, Escape closes, and the menu closes once focus leaves the picker.
// The highlighted option is named to assistive technology through
// aria-activedescendant and is always scrolled into view, so Enter adds
// only what the user could see.
//
// Enter acts only on the list of the text as it stands: typed fast (a
// barcode scanner types a code and Enter at once), it waits for that
// text's answer.
import { useEffect, useId, useRef, useState, type FocusEvent, type KeyboardEvent } from "react";
import type { PickerSearch } from "./usePickerSearch";

export interface PickerKeysOptions<T> {
  text: string;
  open: boolean;
  setOpen: (open: boolean) => void;
  search: PickerSearch<T>;
  highlight: number;
  setHighlight: (update: number | ((index: number) => number)) => void;
  /** Whether an Enter on the text as it stands does anything. */
  enterable: boolean;
  /** Takes the highlighted entry, or undefined when the list is empty. */
  choose: (item: T | undefined) => void;
}

export interface PickerKeys {
  onKeyDown: (event: KeyboardEvent<HTMLInputElement>) => void;
  /** For the picker's root: closes the menu when focus moves outside it. */
  onBlur: (event: FocusEvent<HTMLElement>) => void;
  listId: string;
  /** The attributes of the option at `index`. */
  optionProps: (index: number) => {
    id: string;
    role: "option";
    tabIndex: -1;
    "aria-selected": boolean;
    onMouseEnter: () => void;
  };
  /** The combobox attributes of the search input. */
  inputProps: {
    role: "combobox";
    "aria-expanded": boolean;
    "aria-controls": string | undefined;
    "aria-autocomplete": "list";
    "aria-activedescendant": string | undefined;
  };
}

export function usePickerKeys<T>(options: PickerKeysOptions<T>): PickerKeys {
  const { text, open, setOpen, search, highlight, setHighlight, enterable } = options;
  const { items, loading, error, settledQuery } = search;
  // The list shown answers the text as it stands.
  const answered = !loading && settledQuery === text;
  const failed = error !== null;
  // The options are on the screen, not a loader, an error or an empty state.
  const listShown = !loading && !failed && items.length > 0;
  const chooseRef = useRef(options.choose);
  chooseRef.current = options.choose;
  const listId = useId();
  const optionId = (index: number) => `${listId}-${index}`;
  // The text an Enter was pressed on while its search was still pending.
  const [enterFor, setEnterFor] = useState<string | null>(null);
  // Set by the arrows only: a highlight that follows the mouse is already in view.
  const reveal = useRef(false);

  const chooseCurrent = () => chooseRef.current(items[highlight]);

  useEffect(() => {
    if (enterFor === null) return;
    if (!open || text !== enterFor) {
      setEnterFor(null);
      return;
    }
    if (!answered) return;
    setEnterFor(null);
    if (!failed) chooseCurrent();
  });

  useEffect(() => {
    if (!reveal.current || !open) return;
    reveal.current = false;
    document.getElementById(optionId(highlight))?.scrollIntoView({ block: "nearest" });
  });

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    switch (event.key) {
      case "ArrowDown":
        event.preventDefault();
        setOpen(true);
        reveal.current = true;
        setHighlight((index) => Math.max(0, Math.min(index + 1, items.length - 1)));
        break;
      case "ArrowUp":
        event.preventDefault();
        reveal.current = true;
        setHighlight((index) => Math.max(0, index - 1));
        break;
      case "Enter":
        event.preventDefault();
        if (!enterable) break;
        if (!answered) setEnterFor(text);
        else if (!failed) chooseCurrent();
        break;
      case "Escape":
        setOpen(false);
        break;
    }
  };

  const onBlur = (event: FocusEvent<HTMLElement>) => {
    const next = event.relatedTarget;
    if (next instanceof Node && event.currentTarget.contains(next)) return;
    setOpen(false);
  };

  const active = open && listShown && items[highlight] !== undefined ? optionId(highlight) : undefined;
  return {
    onKeyDown,
    onBlur,
    listId,
    optionProps: (index) => ({
      id: optionId(index),
      role: "option",
      tabIndex: -1,
      "aria-selected": index === highlight,
      onMouseEnter: () => setHighlight(index),
    }),
    inputProps: {
      role: "combobox",
      "aria-expanded": open,
      // A loader, an error or an empty state has no list to name.
      "aria-controls": open && listShown ? listId : undefined,
      "aria-autocomplete": "list",
      "aria-activedescendant": active,
    },
  };
}
