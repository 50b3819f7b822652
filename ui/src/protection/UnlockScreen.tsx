// The unlock screen: asks for the code, shows the host's refusal and, while a
// lockout runs, its countdown with every control disabled.
import { useEffect, useRef, useState, type FormEvent } from "react";
import { Eye, EyeOff, Hash, KeyRound, LockKeyhole, ShieldCheck } from "lucide-react";
import { api } from "../api/api";
import { errorMessage } from "../api/errors";
import type { AuthStatus, Profile } from "../api/types";
import { useApp } from "../app/AppContext";
import { Alert } from "../ui/Alert";
import { Button } from "../ui/Button";
import { Input } from "../ui/Input";
import { AuthScreen } from "./AuthScreen";
import { PIN_MAX_DIGITS, keepPinDigits } from "./methods";
import { PinPad, formatCountdown } from "./PinPad";

export const LOCKOUT_TICK_MS = 1_000;

export interface UnlockScreenProps {
  status: AuthStatus;
  profile: Profile;
  onUnlocked: (status: AuthStatus) => void;
  onStatusChange: (status: AuthStatus) => void;
}

export function UnlockScreen({ status, profile, onUnlocked, onStatusChange }: UnlockScreenProps) {
  const { toast } = useApp();
  const isPin = status.method === "pin";
  const [code, setCode] = useState("");
  const [showSecret, setShowSecret] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const busyRef = useRef(false);
  const [remaining, setRemaining] = useState(status.lockoutRemainingSeconds);
  const locked = remaining > 0;
  // The field loses the focus while disabled during a try or a lockout; a
  // refused try, and the end of a lockout, give it back.
  const codeInput = useRef<HTMLInputElement>(null);
  const [refocus, setRefocus] = useState(false);
  useEffect(() => {
    if (!refocus || busy || locked) return;
    setRefocus(false);
    codeInput.current?.focus();
  }, [refocus, busy, locked]);

  useEffect(() => {
    setRemaining(status.lockoutRemainingSeconds);
  }, [status.lockoutRemainingSeconds]);

  useEffect(() => {
    if (remaining <= 0) return;
    const timer = window.setTimeout(() => {
      const next = Math.max(0, remaining - 1);
      setRemaining(next);
      if (next === 0) {
        setError(null);
        setRefocus(true);
      }
    }, LOCKOUT_TICK_MS);
    return () => window.clearTimeout(timer);
  }, [remaining]);

  const submit = async (event?: FormEvent) => {
    event?.preventDefault();
    if (busyRef.current || locked) return;
    if (code === "") {
      setError(isPin ? "Saisissez votre code PIN." : "Saisissez votre mot de passe.");
      return;
    }
    busyRef.current = true;
    setBusy(true);
    setError(null);
    try {
      const unlocked = await api.verifyAuth(code);
      onUnlocked(unlocked);
      toast.success("Accès déverrouillé.");
    } catch (failure) {
      setError(errorMessage(failure));
      setCode("");
      setRefocus(true);
      try {
        const fresh = await api.getAuthStatus();
        onStatusChange(fresh);
        setRemaining(fresh.lockoutRemainingSeconds);
      } catch {
        // The refusal is already shown; a status that can't be read changes nothing here.
      }
    } finally {
      busyRef.current = false;
      setBusy(false);
    }
  };

  const doctorName = profile.doctorName.trim();
  const disabled = locked || busy;

  return (
    <AuthScreen
      icon={<LockKeyhole size={25} />}
      eyebrow="Accès protégé"
      title={doctorName ? `Bonjour, ${doctorName}` : "Déverrouillez Velmora"}
      subtitle={
        isPin
          ? "Saisissez votre code PIN pour retrouver vos patients et vos documents."
          : "Saisissez votre mot de passe pour retrouver vos patients et vos documents."
      }
      footer={
        <>
          <ShieldCheck size={15} />
          Vos données restent stockées localement sur cet ordinateur.
        </>
      }
    >
      <div className="auth-profile">
        <span className="auth-avatar">{doctorName ? "Dr" : "Rx"}</span>
        <span className="auth-profile-text">
          <strong>{doctorName || "Votre espace Velmora"}</strong>
          <small>{profile.clinic || profile.specialty || "Cabinet médical"}</small>
        </span>
        <span className="auth-method-badge">
          {isPin ? <Hash size={14} /> : <KeyRound size={14} />}
          {isPin ? "Code PIN" : "Mot de passe"}
        </span>
      </div>

      {locked ? (
        <Alert tone="warning" title="Trop de tentatives" role="status">
          Pour protéger vos données, l'accès est temporairement bloqué. Réessayez dans{" "}
          <strong>{formatCountdown(remaining)}</strong>.
        </Alert>
      ) : error ? (
        <Alert tone="danger" role="alert">
          {error}
        </Alert>
      ) : null}

      <form className="auth-login-form" onSubmit={submit} noValidate>
        {isPin ? (
          <div className="auth-pin-wrap">
            <Input
              ref={codeInput}
              type="password"
              className="auth-pin-input"
              inputMode="numeric"
              autoComplete="off"
              autoFocus
              maxLength={PIN_MAX_DIGITS}
              placeholder="••••"
              aria-label="Code PIN"
              value={code}
              disabled={disabled}
              onChange={(e) => {
                setCode(keepPinDigits(e.target.value));
                setError(null);
              }}
            />
            <span className="auth-pin-hint">4 à 8 chiffres</span>
          </div>
        ) : (
          <div className="auth-secret-field">
            <Input
              ref={codeInput}
              type={showSecret ? "text" : "password"}
              spellCheck={false}
              autoComplete="current-password"
              autoFocus
              placeholder="Votre mot de passe"
              aria-label="Mot de passe"
              value={code}
              disabled={disabled}
              onChange={(e) => {
                setCode(e.target.value);
                setError(null);
              }}
            />
            <button
              type="button"
              className="auth-secret-toggle"
              aria-label={showSecret ? "Masquer le mot de passe" : "Afficher le mot de passe"}
              onClick={() => setShowSecret((shown) => !shown)}
            >
              {showSecret ? <EyeOff size={16} /> : <Eye size={16} />}
            </button>
          </div>
        )}
        <Button type="submit" icon={<LockKeyhole size={16} />} loading={busy} disabled={locked}>
          Déverrouiller
        </Button>
      </form>

      {isPin ? (
        <PinPad
          value={code}
          onChange={(next) => {
            setCode(next);
            setError(null);
          }}
          onSubmit={() => void submit()}
          disabled={disabled}
        />
      ) : null}

      <p className="auth-help">En cas d'oubli, la protection peut être réinitialisée localement par un administrateur.</p>
    </AuthScreen>
  );
}
