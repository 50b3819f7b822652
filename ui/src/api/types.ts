// The records that cross the bridge, as the host writes them (keys in camelCase).

export type ProtectionMethod = "pin" | "password";

export interface AuthStatus {
  configured: boolean;
  enabled: boolean;
  method: string | null;
  failedAttempts: number;
  lockedUntil: string | null;
  lockoutRemainingSeconds: number;
  autoLockMinutes: number;
}

export interface Profile {
  doctorName: string;
  specialty: string;
  clinic: string;
  address: string;
  phone: string;
  email: string;
  license: string;
  logo: string | null;
  footer: string;
  paperSize: string;
  accentColor: string;
  showPrices: boolean;
  defaultInstructions: string;
}
