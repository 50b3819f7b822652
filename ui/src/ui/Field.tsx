// A labelled form control: clicking the label focuses the control inside.
// A required field says so to assistive technology too, not by its red star alone.
import { Fragment, cloneElement, isValidElement, type ReactNode } from "react";

export interface FieldProps {
  label: ReactNode;
  hint?: ReactNode;
  required?: boolean;
  className?: string;
  children: ReactNode;
}

/** Label, control, then the hint when one is given. */
export function Field({ label, hint, required, className = "", children }: FieldProps) {
  return (
    <label className={`field${className ? ` ${className}` : ""}`}>
      <span className="field-label">
        {label}
        {required ? <span className="required">*</span> : null}
      </span>
      {required && isValidElement<{ "aria-required"?: boolean }>(children) && children.type !== Fragment
        ? cloneElement(children, { "aria-required": true })
        : children}
      {hint ? <span className="field-hint">{hint}</span> : null}
    </label>
  );
}
