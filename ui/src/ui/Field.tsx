// A labelled form control: clicking the label focuses the control inside.
// A required field says so to assistive technology too, not by its red star
// alone. A date field, which says its refusals inside the label, is named by
// the label's own text only.
import { Fragment, cloneElement, isValidElement, useId, type ReactNode } from "react";
import { DateField } from "./DateField";

export interface FieldProps {
  label: ReactNode;
  hint?: ReactNode;
  required?: boolean;
  className?: string;
  children: ReactNode;
}

/** Label, control, then the hint when one is given. */
export function Field({ label, hint, required, className = "", children }: FieldProps) {
  const labelId = useId();
  let control = children;
  if (isValidElement<{ "aria-required"?: boolean; "aria-labelledby"?: string }>(children) && children.type !== Fragment) {
    const extra: { "aria-required"?: boolean; "aria-labelledby"?: string } = {};
    if (required) extra["aria-required"] = true;
    if (children.type === DateField) extra["aria-labelledby"] = labelId;
    if (Object.keys(extra).length > 0) control = cloneElement(children, extra);
  }
  return (
    <label className={`field${className ? ` ${className}` : ""}`}>
      <span className="field-label" id={labelId}>
        {label}
        {required ? <span className="required">*</span> : null}
      </span>
      {control}
      {hint ? <span className="field-hint">{hint}</span> : null}
    </label>
  );
}
