// The page-wide state and operations the root hands to every screen.
import { createContext, useContext } from "react";
import type { AuthStatus, CertificateDetail, PrescriptionDetail, Profile } from "../api/types";

export type PageId =
  | "dashboard"
  | "patients"
  | "patient"
  | "prescriptions"
  | "editor"
  | "certificates"
  | "certificate"
  | "medications"
  | "settings";

export interface AppRoute {
  page: PageId | string;
  id?: number;
  patientId?: number;
  create?: boolean;
}

export type ToastTone = "success" | "error" | "info";

export interface ToastMessage {
  id: number;
  tone: ToastTone;
  message: string;
}

export interface ConfirmOptions {
  title: string;
  description?: string;
  confirmLabel?: string;
  cancelLabel?: string;
  danger?: boolean;
}

export type PrintJob =
  | { type: "prescription"; detail: PrescriptionDetail; profile: Profile }
  | { type: "certificate"; detail: CertificateDetail; profile: Profile };

export interface Toaster {
  success: (message: string) => void;
  error: (message: string) => void;
  info: (message: string) => void;
}

export type LockReason = "manual" | "auto";

export interface AppContextValue {
  route: AppRoute;
  navigate: (route: AppRoute) => void;
  profile: Profile;
  setProfile: (profile: Profile) => void;
  reloadProfile: () => Promise<void>;
  /** Whether the stored profile has been had (read or saved); until then `profile` is the default. */
  profileLoaded: boolean;
  /** The message of the last failed read of the profile, or null. */
  profileError: string | null;
  toast: Toaster;
  confirm: (options: ConfirmOptions) => Promise<boolean>;
  print: (job: PrintJob) => void;
  refreshKey: number;
  refresh: () => void;
  auth: AuthStatus | null;
  authUnlocked: boolean;
  reloadAuth: () => Promise<void>;
  applyAuthStatus: (status: AuthStatus) => void;
  lockApp: (reason?: LockReason) => void;
}

export const AppContext = createContext<AppContextValue | null>(null);

/** The root's context; throws when used outside the root. */
export function useApp(): AppContextValue {
  const value = useContext(AppContext);
  if (value === null) throw new Error("useApp doit être utilisé dans AppContext.Provider");
  return value;
}
