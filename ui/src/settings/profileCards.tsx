// The two cards of the settings page that edit the working copy of the
// profile: the practitioner's identity and the printed document.
import { Input, Textarea } from "../ui/Input";
import { Field } from "../ui/Field";
import type { Profile } from "../api/types";
import { ACCENT_COLORS, PAPER_SIZES } from "./settingsModel";

export type ProfileSetter = <K extends keyof Profile>(key: K, value: Profile[K]) => void;

interface CardProps {
  working: Profile;
  onChange: ProfileSetter;
}

type TextKey = "doctorName" | "specialty" | "clinic" | "license" | "address" | "phone" | "email";

const IDENTITY_FIELDS: ReadonlyArray<{
  key: TextKey;
  label: string;
  placeholder: string;
  required?: boolean;
  hint?: string;
  wide?: boolean;
  type?: string;
  /** Free wording is spell-checked; names, codes and contacts are not. */
  spellCheck?: boolean;
}> = [
  { key: "doctorName", label: "Nom du praticien", placeholder: "Dr Nadia Belhaj", required: true },
  { key: "specialty", label: "Spécialité", placeholder: "Médecine générale", spellCheck: true },
  { key: "clinic", label: "Cabinet / établissement", placeholder: "Cabinet médical El Menzah" },
  { key: "license", label: "Code médecin / identifiant", placeholder: "12345", hint: "Affiché en petit sur l'ordonnance." },
  { key: "address", label: "Adresse", placeholder: "12 avenue de la Liberté, Tunis", wide: true },
  { key: "phone", label: "Téléphone", placeholder: "+216 71 000 000" },
  { key: "email", label: "E-mail", placeholder: "cabinet@exemple.tn", type: "email" },
];

export function IdentityCard({ working, onChange }: CardProps) {
  return (
    <section className="card">
      <div className="card-head compact">
        <div>
          <h2>Identité du praticien</h2>
          <p>Ces informations apparaissent en tête de chaque ordonnance.</p>
        </div>
      </div>
      <div className="form-grid">
        {IDENTITY_FIELDS.map((f) => (
          <Field key={f.key} label={f.label} required={f.required} hint={f.hint} className={f.wide ? "span-2" : ""}>
            <Input
              type={f.type ?? "text"}
              spellCheck={f.spellCheck ?? false}
              placeholder={f.placeholder}
              value={working[f.key]}
              onChange={(e) => onChange(f.key, e.target.value)}
            />
          </Field>
        ))}
      </div>
    </section>
  );
}

export function PrintCard({ working, onChange }: CardProps) {
  return (
    <section className="card">
      <div className="card-head compact">
        <div>
          <h2>Document imprimé</h2>
          <p>Format, couleur et mentions de l'ordonnance.</p>
        </div>
      </div>
      <div className="print-settings">
        <div className="field">
          <span className="field-label">Format du papier</span>
          <div className="paper-options">
            {PAPER_SIZES.map((p) => (
              <button
                key={p.value}
                type="button"
                className={`paper-option${working.paperSize === p.value ? " paper-option-active" : ""}`}
                aria-pressed={working.paperSize === p.value}
                onClick={() => onChange("paperSize", p.value)}
              >
                <span className={`paper-sheet paper-sheet-${p.value.toLowerCase()}`} />
                <span className="paper-option-text">
                  <strong>{p.value}</strong>
                  <small>{p.dimensions}</small>
                </span>
              </button>
            ))}
          </div>
        </div>
        <div className="field">
          <span className="field-label">Couleur d'accent</span>
          <div className="color-row">
            {ACCENT_COLORS.map((color) => (
              <button
                key={color}
                type="button"
                className={`color-swatch${working.accentColor === color ? " color-swatch-active" : ""}`}
                style={{ background: color }}
                aria-label={`Choisir la couleur ${color}`}
                aria-pressed={working.accentColor === color}
                onClick={() => onChange("accentColor", color)}
              />
            ))}
            <label className="color-custom">
              <input type="color" value={working.accentColor} onChange={(e) => onChange("accentColor", e.target.value)} />
              Personnalisée
            </label>
          </div>
        </div>
        <div className="form-grid">
          <Field label="Pied de page de l'ordonnance" hint="Mention affichée en bas de chaque ordonnance." className="span-2">
            <Textarea
              rows={2}
              placeholder="Ordonnance valable pour la durée indiquée."
              value={working.footer}
              onChange={(e) => onChange("footer", e.target.value)}
            />
          </Field>
          <Field label="Conseils par défaut" hint="Proposés lors de la rédaction d'une nouvelle ordonnance." className="span-2">
            <Textarea
              rows={2}
              placeholder="Boire beaucoup d'eau, respecter les horaires des repas…"
              value={working.defaultInstructions}
              onChange={(e) => onChange("defaultInstructions", e.target.value)}
            />
          </Field>
        </div>
      </div>
    </section>
  );
}
