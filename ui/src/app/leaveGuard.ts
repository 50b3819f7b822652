// Asking before a navigation drops unsaved work. A page with changes made
// since its last save says so with useUnsavedChanges; the page router knows
// whether a navigation would replace that page (a navigation to the same
// editor keeps it) and answers through the root's guard, which then asks the
// doctor with the kit's confirmation before it leaves.
import { createContext, useContext, useEffect } from "react";
import type { AppRoute, ConfirmOptions } from "./AppContext";

/** Whether going to `next` would drop unsaved work; filled in by the page router. */
export type LeaveGuard = (next: AppRoute) => boolean;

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

/** Marks the page as holding unsaved changes while `unsaved` is true. */
export function useUnsavedChanges(unsaved: boolean): void {
  const report = useContext(UnsavedChangesContext);
  useEffect(() => {
    report(unsaved);
  }, [report, unsaved]);
  useEffect(() => () => report(false), [report]);
}
