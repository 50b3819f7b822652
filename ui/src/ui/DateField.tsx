// The kit's date field: one text input, typed day first as French users
// type a date (lib/dateText.ts), whose value is kept as "YYYY-MM-DD". The
// web view's own date input splits into segments that lose keys typed fast
// and take "14031985" all into the day; this one takes every key in order.
// A refused key, and a text that is not a usable date once the caret has
// left it, are said under the field at once. The owner is told a value only
// when the text is a whole, real date (or empty): while it is not, the
// field keeps the last one and says what it lacks in data-date-problem, for
// the form's check before saving (lib/useDateGuard.ts).
import {
  forwardRef,
  useCallback,
  useId,
  useLayoutEffect,
  useRef,
  useState,
  type ChangeEvent,
  type InputHTMLAttributes,
} from "react";
import { caretAfterDigits, dateTextOf, readDateText, type DateProblem, type DateReading } from "../lib/dateText";

export interface DateFieldProps
  extends Omit<InputHTMLAttributes<HTMLInputElement>, "value" | "defaultValue" | "onChange" | "type" | "max" | "min"> {
  /** "YYYY-MM-DD", or "" for no date. */
  value: string;
  /** Called with "YYYY-MM-DD" once the text is a whole date, and with "" once it is emptied. */
  onChange: (value: string) => void;
  /** The latest date taken, "YYYY-MM-DD". */
  max?: string;
}

const DATE_PLACEHOLDER = "jj/mm/aaaa";

function problemMessage(problem: DateProblem, max: string | undefined): string {
  if (problem === "incomplete") return "Date incomplète : jour, mois et année (jj/mm/aaaa).";
  if (problem === "impossible") return "Cette date n'existe pas : vérifiez le jour et le mois.";
  return `La date ne peut pas dépasser le ${dateTextOf(max ?? "")}.`;
}

function readingOf(text: string, max: string | undefined): DateReading {
  const reading = readDateText(text, max);
  return "refused" in reading ? { text, iso: null, problem: "incomplete" } : reading;
}

export const DateField = forwardRef<HTMLInputElement, DateFieldProps>(function DateField(
  { value, onChange, max, className, onFocus, onBlur, ...rest },
  ref,
) {
  const messageId = useId();
  const input = useRef<HTMLInputElement | null>(null);
  const [text, setText] = useState(() => dateTextOf(value));
  const [seen, setSeen] = useState(value);
  const [refusal, setRefusal] = useState<string | null>(null);
  const [focused, setFocused] = useState(false);
  const caret = useRef<number | null>(null);

  const reading = readingOf(text, max);
  // A value set from outside (a stored document, a quick duration) replaces what is shown.
  if (value !== seen) {
    setSeen(value);
    if (value !== reading.iso) {
      setText(dateTextOf(value));
      setRefusal(null);
    }
  }

  const attach = useCallback(
    (element: HTMLInputElement | null) => {
      input.current = element;
      if (typeof ref === "function") ref(element);
      else if (ref) ref.current = element;
    },
    [ref],
  );

  // Typing anywhere but at the end keeps the caret beside the digits it followed.
  useLayoutEffect(() => {
    const at = caret.current;
    caret.current = null;
    const element = input.current;
    if (at !== null && element && element === document.activeElement) element.setSelectionRange(at, at);
  });

  const change = (event: ChangeEvent<HTMLInputElement>) => {
    const raw = event.target.value;
    const at = event.target.selectionStart ?? raw.length;
    const atEnd = at === raw.length;
    const next = readDateText(raw, max);
    if ("refused" in next) {
      setRefusal(next.refused);
      caret.current = atEnd ? null : Math.max(0, at - (raw.length - text.length));
      return;
    }
    setRefusal(null);
    const shown = next.iso && atEnd ? dateTextOf(next.iso) : next.text;
    caret.current = atEnd ? null : caretAfterDigits(raw, at, shown);
    setText(shown);
    if (next.iso !== null && next.iso !== value) onChange(next.iso);
  };

  // An incomplete date is said once the caret has left it; a wrong one at once.
  const problem = reading.problem === "incomplete" && focused ? null : reading.problem;
  const message = refusal ?? (problem ? problemMessage(problem, max) : null);

  return (
    <>
      <input
        {...rest}
        ref={attach}
        type="text"
        inputMode="numeric"
        autoComplete="off"
        spellCheck={false}
        placeholder={DATE_PLACEHOLDER}
        className={className ? `input date-input ${className}` : "input date-input"}
        value={text}
        aria-invalid={message ? true : undefined}
        aria-describedby={message ? messageId : undefined}
        data-date-problem={reading.problem ?? undefined}
        data-date-max={max}
        onChange={change}
        onFocus={(event) => {
          setFocused(true);
          onFocus?.(event);
        }}
        onBlur={(event) => {
          setFocused(false);
          setRefusal(null);
          if (reading.iso) setText(dateTextOf(reading.iso));
          onBlur?.(event);
        }}
      />
      {message ? (
        <span id={messageId} className="field-refusal date-refusal" role="alert">
          {message}
        </span>
      ) : null}
    </>
  );
});
DateField.displayName = "DateField";
