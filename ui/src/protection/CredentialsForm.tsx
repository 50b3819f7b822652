// The one form that chooses a protection method and a new code, at first use
// ("setup") or when changing the code ("change"). Its own checks run before
// anything is sent; the host's refusals show inside the form.
import { useRef, useState, type FormEvent } from "react";
import { Eye, EyeOff, Hash, KeyRound, ShieldCheck } from "lucide-react";
import { api } from "../api/api";
import { errorMessage } from "../api/errors";
import type { AuthStatus, ProtectionMethod } from "../api/types";
import { Alert } from "../ui/Alert";
import { Button } from "../ui/Button";
import { Field } from "../ui/Field";
import { Input } from "../ui/Input";
import { PASSWORD_MAX_LENGTH, PIN_MAX_DIGITS, PROTECTION_METHODS, keepPinDigits } from "./methods";

export interface CredentialsFormProps {
  mode: "setup" | "change";
  initialMethod?: string | null;
  submitLabel?: string;
  onSaved: (status: AuthStatus) => void;
  onCancel?: () => void;
}

/** The page's own checks, in order; the first failing one's message, or null. */
export function checkCredentials(
  mode: "setup" | "change",
  method: ProtectionMethod,
  currentSecret: string,
  newSecret: string,
  confirmation: string,
): string | null {
  if (mode === "change" && currentSecret === "") return "Saisissez votre code d'accès actuel.";
  if (method === "pin" && !/^[0-9]{4,8}$/.test(newSecret)) return "Le code PIN doit contenir de 4 à 8 chiffres.";
  if (method === "password" && newSecret.length < 8) return "Le mot de passe doit contenir au moins 8 caractères.";
  if (confirmation !== newSecret) return "Les deux saisies ne correspondent pas.";
  return null;
}

function asMethod(method: string | null | undefined): ProtectionMethod {
  return method === "password" ? "password" : "pin";
}

export function CredentialsForm({ mode, initialMethod, submitLabel, onSaved, onCancel }: CredentialsFormProps) {
  // The current-code field follows the method of the code in place, not the one being chosen.
  const currentMethod = asMethod(initialMethod);
  const [method, setMethod] = useState<ProtectionMethod>(currentMethod);
  const [currentSecret, setCurrentSecret] = useState("");
  const [newSecret, setNewSecret] = useState("");
  const [confirmation, setConfirmation] = useState("");
  const [showSecret, setShowSecret] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  // The state flag alone would let a second submit in before the next render.
  const savingRef = useRef(false);

  const isPin = method === "pin";
  const keep = (text: string) => (isPin ? keepPinDigits(text) : text);
  const label = submitLabel ?? (mode === "setup" ? "Activer la protection" : "Enregistrer le code");

  const chooseMethod = (next: ProtectionMethod) => {
    setMethod(next);
    setNewSecret("");
    setConfirmation("");
    setShowSecret(false);
    setError(null);
  };

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (savingRef.current) return;
    setError(null);
    const refusal = checkCredentials(mode, method, currentSecret, newSecret, confirmation);
    if (refusal) {
      setError(refusal);
      return;
    }
    savingRef.current = true;
    setSaving(true);
    try {
      const status =
        mode === "setup" ? await api.setupAuth(method, newSecret) : await api.changeAuth(currentSecret, method, newSecret);
      onSaved(status);
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      savingRef.current = false;
      setSaving(false);
    }
  };

  const secretType = !isPin && showSecret ? "text" : "password";
  const secretLimit = isPin ? PIN_MAX_DIGITS : PASSWORD_MAX_LENGTH;

  return (
    <form className="credentials-form" onSubmit={submit} noValidate>
      {mode === "change" ? (
        <Field label="Code d'accès actuel" hint="Requis pour confirmer la modification.">
          <Input
            type="password"
            autoComplete="current-password"
            inputMode={currentMethod === "pin" ? "numeric" : undefined}
            maxLength={currentMethod === "pin" ? PIN_MAX_DIGITS : undefined}
            placeholder={currentMethod === "pin" ? "Votre code PIN actuel" : "Votre mot de passe actuel"}
            value={currentSecret}
            onChange={(e) => {
              setCurrentSecret(currentMethod === "pin" ? keepPinDigits(e.target.value) : e.target.value);
              setError(null);
            }}
          />
        </Field>
      ) : null}

      <div className="field">
        <span className="field-label">Type de protection</span>
        <div className="auth-method-grid">
          {PROTECTION_METHODS.map((choice) => {
            const active = choice.value === method;
            return (
              <button
                key={choice.value}
                type="button"
                className={`auth-method${active ? " auth-method-active" : ""}`}
                aria-pressed={active}
                onClick={() => chooseMethod(choice.value)}
              >
                <span className="auth-method-icon">
                  {choice.icon === "hash" ? <Hash size={18} /> : <KeyRound size={18} />}
                </span>
                <span className="auth-method-text">
                  <strong>{choice.title}</strong>
                  <small>{choice.description}</small>
                </span>
              </button>
            );
          })}
        </div>
      </div>

      <div className="form-grid">
        <Field
          label={isPin ? "Nouveau code PIN" : "Nouveau mot de passe"}
          hint={isPin ? "4 à 8 chiffres. Évitez les suites et les répétitions." : "8 caractères minimum."}
        >
          <div className="auth-secret-field">
            <Input
              type={secretType}
              spellCheck={false}
              inputMode={isPin ? "numeric" : undefined}
              autoComplete="new-password"
              placeholder={isPin ? "••••" : "Votre nouveau mot de passe"}
              maxLength={secretLimit}
              value={newSecret}
              onChange={(e) => {
                setNewSecret(keep(e.target.value));
                setError(null);
              }}
            />
            {!isPin ? (
              <button
                type="button"
                className="auth-secret-toggle"
                aria-label={showSecret ? "Masquer le mot de passe" : "Afficher le mot de passe"}
                onClick={() => setShowSecret((shown) => !shown)}
              >
                {showSecret ? <EyeOff size={16} /> : <Eye size={16} />}
              </button>
            ) : null}
          </div>
        </Field>
        <Field
          label="Confirmer"
          hint={isPin ? "Saisissez à nouveau les mêmes chiffres." : "Saisissez à nouveau le mot de passe."}
        >
          <div className="auth-secret-field">
            <Input
              type={secretType}
              spellCheck={false}
              inputMode={isPin ? "numeric" : undefined}
              autoComplete="new-password"
              placeholder={isPin ? "••••" : "Confirmez le mot de passe"}
              maxLength={secretLimit}
              value={confirmation}
              onChange={(e) => {
                setConfirmation(keep(e.target.value));
                setError(null);
              }}
            />
          </div>
        </Field>
      </div>

      {error ? <Alert tone="danger">{error}</Alert> : null}

      <div className="auth-form-actions">
        <Button type="submit" icon={<ShieldCheck size={16} />} loading={saving}>
          {label}
        </Button>
        {onCancel ? (
          <Button type="button" variant="secondary" disabled={saving} onClick={onCancel}>
            Annuler
          </Button>
        ) : null}
      </div>

      <p className="auth-form-note">
        <ShieldCheck size={14} />
        Le code est haché avec Argon2 et stocké uniquement sur cet ordinateur.
      </p>
    </form>
  );
}
