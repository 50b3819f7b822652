// The inactivity delays the security card offers.

export interface AutoLockOption {
  minutes: number;
  label: string;
}

export const AUTO_LOCK_OPTIONS: readonly AutoLockOption[] = [
  { minutes: 0, label: "Jamais" },
  { minutes: 1, label: "Après 1 minute" },
  { minutes: 5, label: "Après 5 minutes" },
  { minutes: 10, label: "Après 10 minutes" },
  { minutes: 15, label: "Après 15 minutes" },
  { minutes: 30, label: "Après 30 minutes" },
  { minutes: 60, label: "Après 1 heure" },
];

/**
 * The choices to list for a stored delay: the seven presets, plus the stored
 * one when a hand-edited protection file holds another value, so the list
 * never shows a delay that is not in force.
 */
export function autoLockChoices(stored: number): readonly AutoLockOption[] {
  if (AUTO_LOCK_OPTIONS.some((o) => o.minutes === stored)) return AUTO_LOCK_OPTIONS;
  const label = stored === 1 ? "Après 1 minute" : `Après ${stored} minutes`;
  return [...AUTO_LOCK_OPTIONS, { minutes: stored, label }].sort((a, b) => a.minutes - b.minutes);
}

/** The toast after a delay was saved. */
export function autoLockSavedMessage(minutes: number): string {
  return minutes === 0 ? "Le verrouillage automatique est désactivé." : "Délai de verrouillage mis à jour.";
}
