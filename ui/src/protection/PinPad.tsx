// The on-screen numeric keypad. It has no keyboard handling of its own: typing
// goes into the PIN field above it.
import { Check, Delete } from "lucide-react";
import { PIN_MAX_DIGITS, PIN_MIN_DIGITS } from "./methods";

export interface PinPadProps {
  value: string;
  onChange: (value: string) => void;
  onSubmit: () => void;
  disabled?: boolean;
}

const DIGITS = ["1", "2", "3", "4", "5", "6", "7", "8", "9"];

export function PinPad({ value, onChange, onSubmit, disabled = false }: PinPadProps) {
  const full = value.length >= PIN_MAX_DIGITS;
  const press = (digit: string) => {
    if (disabled || full) return;
    onChange(value + digit);
  };
  return (
    <div className="pin-pad" role="group" aria-label="Clavier numérique">
      {DIGITS.map((digit) => (
        <button key={digit} type="button" className="pin-key" disabled={disabled} onClick={() => press(digit)}>
          {digit}
        </button>
      ))}
      <button
        type="button"
        className="pin-key pin-key-action"
        aria-label="Effacer le dernier chiffre"
        disabled={disabled || value.length === 0}
        onClick={() => onChange(value.slice(0, -1))}
      >
        <Delete size={19} />
      </button>
      <button type="button" className="pin-key" disabled={disabled || full} onClick={() => press("0")}>
        0
      </button>
      <button
        type="button"
        className="pin-key pin-key-submit"
        aria-label="Valider le code PIN"
        disabled={disabled || value.length < PIN_MIN_DIGITS}
        onClick={onSubmit}
      >
        <Check size={20} />
      </button>
    </div>
  );
}

/** Whole minutes, a colon, and the seconds on two digits: 60 gives "1:00". */
export function formatCountdown(seconds: number): string {
  const whole = Math.max(0, Math.floor(seconds));
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, "0")}`;
}
