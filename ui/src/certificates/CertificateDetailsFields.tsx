// The certificate's details: its date, and for a rest the period with its
// computed length and the quick durations; then the reason and the notes,
// whose labels follow the kind.
import type { DateGuard } from "../lib/useDateGuard";
import { DateField, Field, Textarea } from "../ui";
import { QUICK_DURATIONS, daysLabel, type CertificateFields } from "./certificateModel";

export interface CertificateDetailsFieldsProps {
  fields: CertificateFields;
  /** Knows the date fields, so that the editor refuses a half-typed date. */
  dates: DateGuard;
  days: number;
  onDate: (date: string) => void;
  onStart: (start: string) => void;
  onEnd: (end: string) => void;
  onQuickDuration: (days: number) => void;
  onReason: (reason: string) => void;
  onNotes: (notes: string) => void;
}

export function CertificateDetailsFields({
  fields,
  dates,
  days,
  onDate,
  onStart,
  onEnd,
  onQuickDuration,
  onReason,
  onNotes,
}: CertificateDetailsFieldsProps) {
  const rest = fields.kind === "repos";
  const dateLabel = rest ? "Date d'établissement" : "Date de la consultation";
  return (
    <div className="form-grid">
      <Field label={dateLabel} required>
        <DateField ref={dates.field(dateLabel)} value={fields.date} onChange={onDate} />
      </Field>
      {rest ? (
        <>
          <Field label="Début du repos" required>
            <DateField ref={dates.field("Début du repos")} value={fields.startDate} onChange={onStart} />
          </Field>
          <Field label="Fin du repos" required>
            <DateField ref={dates.field("Fin du repos")} value={fields.endDate} onChange={onEnd} />
          </Field>
          <Field label="Durée calculée">
            <div className={`cert-duration-readout${days === 0 ? " is-invalid" : ""}`} aria-live="polite">
              {days === 0 ? "Dates invalides" : daysLabel(days)}
            </div>
          </Field>
          <div className="span-2 cert-duration-chips">
            <span className="cert-duration-label">Durées rapides</span>
            {QUICK_DURATIONS.map((n) => (
              <button
                key={n}
                type="button"
                className={n === days ? "cert-duration-active" : undefined}
                aria-pressed={n === days}
                onClick={() => onQuickDuration(n)}
              >
                {n} j
              </button>
            ))}
          </div>
        </>
      ) : null}
      <Field label={rest ? "Motif / constatations" : "Motif de consultation"} className="span-2">
        <Textarea
          rows={3}
          value={fields.reason}
          placeholder={
            rest ? "Ex. : syndrome grippal fébrile, lombalgie aiguë…" : "Ex. : consultation de contrôle, renouvellement d'ordonnance…"
          }
          onChange={(event) => onReason(event.target.value)}
        />
      </Field>
      <Field label="Observations et recommandations" className="span-2">
        <Textarea
          rows={3}
          value={fields.notes}
          placeholder="Ex. : repos à domicile, éviter les efforts physiques, reprise progressive…"
          onChange={(event) => onNotes(event.target.value)}
        />
      </Field>
    </div>
  );
}
