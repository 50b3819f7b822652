// The two protection methods the user can choose, and the text helpers they share.
import type { ProtectionMethod } from "../api/types";

export interface ProtectionMethodChoice {
  value: ProtectionMethod;
  title: string;
  description: string;
  icon: "hash" | "key-round";
}

export const PROTECTION_METHODS: readonly ProtectionMethodChoice[] = [
  { value: "pin", title: "Code PIN", description: "4 à 8 chiffres, rapide à saisir", icon: "hash" },
  { value: "password", title: "Mot de passe", description: "8 caractères minimum", icon: "key-round" },
];

export const PIN_MAX_DIGITS = 8;
export const PIN_MIN_DIGITS = 4;
export const PASSWORD_MAX_LENGTH = 128;

/** "Code PIN" for "pin", "Mot de passe" for anything else. */
export function methodLabel(method: string | null | undefined): string {
  return method === "pin" ? "Code PIN" : "Mot de passe";
}

/** Only the ASCII digits of a typed text, at most eight of them. */
export function keepPinDigits(text: string): string {
  return text.replace(/[^0-9]/g, "").slice(0, PIN_MAX_DIGITS);
}
