// A date as French users type it, day first: "14031985", "14/03/1985",
// "14.03.1985" or "14-03-1985" all read as 1985-03-14. The text is read as
// it grows, key by key: two digits close the day and the month by
// themselves, a separator closes a one-digit day or month ("5/3/1980"), and
// the text shown always separates with "/". A key that cannot belong to a
// date (a letter, a 32nd day, a fifth digit of year) is refused with the
// reason; what the text holds once whole is checked against the calendar.
// Pure functions: the date field of the UI kit draws them.

/** Why a key was refused, said to the user as it is. */
export type DateRefusal = string;

export const DATE_DIGITS_ONLY = "En chiffres, le jour d'abord : jj/mm/aaaa (14/03/1985).";
export const DATE_DAY_RANGE = "Le jour va de 1 à 31.";
export const DATE_MONTH_RANGE = "Le mois va de 1 à 12.";

/** What a text that is not a usable date lacks. */
export type DateProblem = "incomplete" | "impossible" | "late";

export interface DateReading {
  /** The text to show: the digits typed, separated with "/". */
  text: string;
  /** "YYYY-MM-DD" when the text is a whole, real date; "" when it is empty; null otherwise. */
  iso: string | null;
  /** Why the text is not a usable date; null when it is one or is empty. */
  problem: DateProblem | null;
}

const SEPARATORS = "/.-";
const WIDTHS = [2, 2, 4];

function pad2(text: string): string {
  return text.padStart(2, "0");
}

function daysInMonth(year: number, month: number): number {
  return new Date(Date.UTC(year, month, 0)).getUTCDate();
}

/** A refusal for the part `group` once it holds `digits`, or null when it may stand. */
function partRefusal(group: number, digits: string, closed: boolean): DateRefusal | null {
  if (group === 2) return digits.startsWith("0") ? DATE_DIGITS_ONLY : null;
  if (digits.length < 2 && !closed) return null;
  const n = Number(digits);
  if (group === 0 && (n < 1 || n > 31)) return DATE_DAY_RANGE;
  if (group === 1 && (n < 1 || n > 12)) return DATE_MONTH_RANGE;
  return null;
}

/**
 * Reads `raw`, the text a date field holds after a key: its reading, or the
 * refusal of what was typed. `max` ("YYYY-MM-DD") is the latest date it takes.
 */
export function readDateText(raw: string, max?: string): DateReading | { refused: DateRefusal } {
  const parts = ["", "", ""];
  let group = 0;
  for (const character of raw) {
    if (character >= "0" && character <= "9") {
      if (parts[group].length === WIDTHS[group]) {
        if (group === 2) return { refused: DATE_DIGITS_ONLY };
        group += 1;
      }
      parts[group] += character;
      const refusal = partRefusal(group, parts[group], false);
      if (refusal) return { refused: refusal };
    } else if (SEPARATORS.includes(character)) {
      // A separator where the text already has one (or before any digit) is taken as that one.
      if (parts[group] === "") continue;
      if (group === 2) return { refused: DATE_DIGITS_ONLY };
      const refusal = partRefusal(group, parts[group], true);
      if (refusal) return { refused: refusal };
      group += 1;
    } else {
      return { refused: DATE_DIGITS_ONLY };
    }
  }
  const text = parts.slice(0, group + 1).join("/");
  if (text === "") return { text, iso: "", problem: null };
  if (parts[2].length < 4) return { text, iso: null, problem: "incomplete" };
  const [day, month, year] = parts.map(Number);
  if (day > daysInMonth(year, month)) return { text, iso: null, problem: "impossible" };
  const iso = `${parts[2]}-${pad2(parts[1])}-${pad2(parts[0])}`;
  if (max && iso > max) return { text, iso: null, problem: "late" };
  return { text, iso, problem: null };
}

/** The text a date field shows for a "YYYY-MM-DD" value: "DD/MM/YYYY"; "" for anything else. */
export function dateTextOf(iso: string): string {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(iso);
  return match ? `${match[3]}/${match[2]}/${match[1]}` : "";
}

/** Where the caret goes in `text` to stand after the same digits as at `caret` in `raw`. */
export function caretAfterDigits(raw: string, caret: number, text: string): number {
  let digits = 0;
  for (const character of raw.slice(0, caret)) if (character >= "0" && character <= "9") digits += 1;
  const afterSeparator = caret > 0 && SEPARATORS.includes(raw[caret - 1]);
  let position = 0;
  while (digits > 0 && position < text.length) {
    if (text[position] !== "/") digits -= 1;
    position += 1;
  }
  if (afterSeparator && text[position] === "/") position += 1;
  return position;
}
