// The choice between a certificate of presence and one of rest, as two
// option cards of one radio group.
import type { ReactNode } from "react";
import { BedDouble, UserCheck } from "lucide-react";
import type { CertificateKind } from "./certificateModel";

const OPTIONS: ReadonlyArray<{ kind: CertificateKind; title: string; line: string; icon: ReactNode }> = [
  {
    kind: "presence",
    title: "Présence",
    line: "Atteste que le patient s'est présenté en consultation.",
    icon: <UserCheck size={19} />,
  },
  {
    kind: "repos",
    title: "Repos",
    line: "Prescrit une période de repos médical avec dates et durée.",
    icon: <BedDouble size={19} />,
  },
];

export interface CertificateKindPickerProps {
  kind: string;
  onChange: (kind: CertificateKind) => void;
}

export function CertificateKindPicker({ kind, onChange }: CertificateKindPickerProps) {
  return (
    <div className="cert-kind-picker" role="radiogroup" aria-label="Type de certificat">
      {OPTIONS.map((option) => {
        const active = option.kind === kind;
        return (
          <button
            key={option.kind}
            type="button"
            role="radio"
            aria-checked={active}
            className={`cert-kind-option${active ? " cert-kind-active" : ""}`}
            onClick={() => onChange(option.kind)}
          >
            <span className="cert-kind-icon">{option.icon}</span>
            <span className="cert-kind-text">
              <strong>{option.title}</strong>
              <small>{option.line}</small>
            </span>
          </button>
        );
      })}
    </div>
  );
}
