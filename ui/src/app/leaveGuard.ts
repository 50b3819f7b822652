// Asking before a navigation drops unsaved work. A page with changes made
// since its last save says so with useUnsavedChanges; every navigation
// replaces the page (to the same editor too, which then opens blank), so the
// page router answers through the root's guard whether the page on screen
// holds such changes, and the root asks the doctor with the kit's
// confirmation before it leaves.
import { createContext, useContext, useEffect } from "react";
import type { ConfirmOptions } from "./AppContext";

/** Whether a navigation would drop unsaved work; filled in by the page router. */
export type LeaveGuard = () => boolean;

export interface LeaveGuardSlot {
  current: LeaveGuard | null;
}

/** The root's slot for the page router's guard. */
export const LeaveGuardContext = createContext<LeaveGuardSlot | null>(null);

/** How a page tells the router whether it holds unsaved changes. */
export const UnsavedChangesContext = createContext<(unsaved: boolean) => void>(() => {});

export const LEAVE_CONFIRMATION: ConfirmOptions = {
  title: "Quitter sans enregistrer ?",
  description: "Les modifications de ce document seront perdues.",
  confirmLabel: "Quitter",
  cancelLabel: "Rester",
  danger: true,
};

/** Asked before Escape drops what was typed in a dialog. */
export const DIALOG_LEAVE_CONFIRMATION: ConfirmOptions = {
  title: "Quitter sans enregistrer ?",
  description: "Ce qui a été saisi dans cette fenêtre sera perdu.",
  confirmLabel: "Quitter",
  cancelLabel: "Rester",
  danger: true,
};

/** Marks the page as holding unsaved changes while `unsaved` is true. */
export function useUnsavedChanges(unsaved: boolean): void {
  const report = useContext(UnsavedChangesContext);
  useEffect(() => {
    report(unsaved);
  }, [report, unsaved]);
  useEffect(() => () => report(false), [report]);
}
