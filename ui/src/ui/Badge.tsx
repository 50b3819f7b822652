// Small labels: the tone badge, the avatar with its fixed colour, and the prescription status.
import type { ReactNode } from "react";

export type BadgeTone = "neutral" | "success" | "warning" | "danger" | "info" | "accent";

export function Badge({ tone = "neutral", dot = false, children }: { tone?: BadgeTone; dot?: boolean; children?: ReactNode }) {
  return (
    <span className={`badge badge-${tone}`}>
      {dot ? <span className="badge-dot" /> : null}
      {children}
    </span>
  );
}

/** Initials on one of six colours; callers pass a record id as the tone. */
export function Avatar({ initials, tone = 0, size = "md" }: { initials: string; tone?: number; size?: "sm" | "md" | "lg" }) {
  const index = ((Math.trunc(tone) % 6) + 6) % 6;
  return <span className={`avatar avatar-${size} avatar-tone-${index}`}>{initials}</span>;
}

/** "Finalisée" for a final prescription, "Brouillon" for anything else. */
export function PrescriptionStatusBadge({ status }: { status: string | null | undefined }) {
  return status === "final" ? (
    <Badge tone="success" dot>
      Finalisée
    </Badge>
  ) : (
    <Badge tone="warning" dot>
      Brouillon
    </Badge>
  );
}
