// The form controls with the kit's classes: text input, text area, select box.
// A date field is typed, day, month and year, never picked: the web view's
// own calendar, which a click on the field opens, takes the keys typed next
// and swallows the next click, so that click is kept from opening it (the
// caret still goes into the field).
import {
  forwardRef,
  type InputHTMLAttributes,
  type MouseEvent,
  type SelectHTMLAttributes,
  type TextareaHTMLAttributes,
} from "react";

function withExtra(base: string, extra: string | undefined): string {
  return extra ? `${base} ${extra}` : base;
}

export const Input = forwardRef<HTMLInputElement, InputHTMLAttributes<HTMLInputElement>>(function Input(
  { className, onClick, ...rest },
  ref,
) {
  const click =
    rest.type === "date"
      ? (event: MouseEvent<HTMLInputElement>) => {
          event.preventDefault();
          onClick?.(event);
        }
      : onClick;
  return <input ref={ref} className={withExtra("input", className)} onClick={click} {...rest} />;
});
Input.displayName = "Input";

export const Textarea = forwardRef<HTMLTextAreaElement, TextareaHTMLAttributes<HTMLTextAreaElement>>(function Textarea(
  { className, ...rest },
  ref,
) {
  return <textarea ref={ref} className={withExtra("input textarea", className)} {...rest} />;
});
Textarea.displayName = "Textarea";

export const Select = forwardRef<HTMLSelectElement, SelectHTMLAttributes<HTMLSelectElement>>(function Select(
  { className, children, ...rest },
  ref,
) {
  return (
    <select ref={ref} className={withExtra("input select", className)} {...rest}>
      {children}
    </select>
  );
});
Select.displayName = "Select";
