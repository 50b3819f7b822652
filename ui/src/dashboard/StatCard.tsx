// One count tile of the dashboard; the whole tile opens its page.
import type { ReactNode } from "react";
import { ArrowRight } from "lucide-react";
import { statValueText } from "./dashboardText";

export type StatTone = "teal" | "blue" | "green" | "amber" | "violet";

export interface StatCardProps {
  icon: ReactNode;
  tone: StatTone;
  label: string;
  value: number | null | undefined;
  hint?: string;
  onClick: () => void;
}

export function StatCard({ icon, tone, label, value, hint, onClick }: StatCardProps) {
  return (
    <button type="button" className={`stat-card stat-${tone}`} onClick={onClick}>
      <span className="stat-icon">{icon}</span>
      <span className="stat-label">{label}</span>
      <strong className="stat-value">{statValueText(value)}</strong>
      {hint ? <span className="stat-hint">{hint}</span> : null}
      <ArrowRight size={16} className="stat-arrow" />
    </button>
  );
}
