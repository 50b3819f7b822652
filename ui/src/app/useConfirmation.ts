// The one confirmation the page may ask at a time: asking again answers the
// earlier question "no", each question is answered once, and dismissing
// answers the open one "no" (a lock must not leave it waiting).
import { useCallback, useRef, useState } from "react";
import type { ConfirmOptions } from "./AppContext";

export interface PendingConfirmation {
  options: ConfirmOptions;
  answer: (confirmed: boolean) => void;
}

export interface Confirmation {
  pending: PendingConfirmation | null;
  confirm: (options: ConfirmOptions) => Promise<boolean>;
  /** The doctor's answer to `entry`; it closes the dialog if `entry` is still the open one. */
  settle: (entry: PendingConfirmation, confirmed: boolean) => void;
  dismiss: () => void;
}

export function useConfirmation(): Confirmation {
  const [pending, setPending] = useState<PendingConfirmation | null>(null);
  const pendingRef = useRef<PendingConfirmation | null>(null);

  const settle = useCallback((entry: PendingConfirmation, confirmed: boolean) => {
    entry.answer(confirmed);
    if (pendingRef.current === entry) {
      pendingRef.current = null;
      setPending(null);
    }
  }, []);

  const confirm = useCallback(
    (options: ConfirmOptions) =>
      new Promise<boolean>((resolve) => {
        if (pendingRef.current) settle(pendingRef.current, false);
        let settled = false;
        const entry: PendingConfirmation = {
          options,
          answer: (confirmed) => {
            if (settled) return;
            settled = true;
            resolve(confirmed);
          },
        };
        pendingRef.current = entry;
        setPending(entry);
      }),
    [settle],
  );

  const dismiss = useCallback(() => {
    if (pendingRef.current) settle(pendingRef.current, false);
  }, [settle]);

  return { pending, confirm, settle, dismiss };
}
