// An inline message box in one of four tones.
import type { ReactNode } from "react";
import { TriangleAlert } from "lucide-react";

export type AlertTone = "info" | "warning" | "danger" | "success";

export interface AlertProps {
  tone?: AlertTone;
  title?: ReactNode;
  children?: ReactNode;
  action?: ReactNode;
  /** "alert" for a message that must be heard at once, "status" for one that changes politely. */
  role?: "alert" | "status";
}

/** A message box: a warning icon for warning and danger, a dot otherwise. */
export function Alert({ tone = "info", title, children, action, role }: AlertProps) {
  return (
    <div className={`alert alert-${tone}`} role={role} aria-atomic={role === "status" ? true : undefined}>
      {tone === "warning" || tone === "danger" ? <TriangleAlert size={18} /> : <span className="alert-dot" />}
      <div className="alert-content">
        {title ? <strong>{title}</strong> : null}
        <div>{children}</div>
      </div>
      {action}
    </div>
  );
}
