// When a document prints: the job is drawn first and window.print() called
// a moment later, with the paper and the proposed file name on the root
// element for the host; a new job replaces a pending one rather than opening
// a second dialog. window.print() returns before the host has printed (its
// print dialog opens afterwards), so `printing` holds until the host
// dispatches PRINT_ENDED_EVENT: printed, failed or cancelled. The time left
// before the inactivity lock goes with the job, so that the host closes a
// dialog that outlasts it: the page hears nothing while the dialog is open.
import { useCallback, useEffect, useRef, useState } from "react";
import { PRINT_ENDED_EVENT } from "../api/hostEvents";
import { paperOf } from "../documents/sheetText";
import type { PrintJob } from "./AppContext";
import { printName, printProfile } from "./PrintRoot";

export const PRINT_DELAY_MS = 350;

export interface PrintScheduling {
  printJob: PrintJob | null;
  printing: boolean;
  print: (job: PrintJob) => void;
  /** Drops the job and a print not yet started (a lock must not print over the unlock screen). */
  dropPrint: () => void;
}

/**
 * `lockInMs` tells, at the moment of printing, the milliseconds left before
 * the inactivity lock, or null when none is counting.
 */
export function usePrintScheduling(lockInMs: () => number | null = () => null): PrintScheduling {
  const [printJob, setPrintJob] = useState<PrintJob | null>(null);
  const [printing, setPrinting] = useState(false);
  const timer = useRef<number | null>(null);
  const lockIn = useRef(lockInMs);
  lockIn.current = lockInMs;

  const cancelPending = useCallback(() => {
    if (timer.current !== null) {
      window.clearTimeout(timer.current);
      timer.current = null;
    }
  }, []);

  const print = useCallback(
    (job: PrintJob) => {
      cancelPending();
      setPrintJob(job);
      const paper = paperOf(printProfile(job).paperSize);
      timer.current = window.setTimeout(() => {
        timer.current = null;
        // The host builds the paper setup from this; web views ignore @page sizes.
        document.documentElement.dataset.paper = paper;
        document.documentElement.dataset.printName = printName(job);
        const left = lockIn.current();
        if (left === null) delete document.documentElement.dataset.autoLockInMs;
        else document.documentElement.dataset.autoLockInMs = String(Math.round(left));
        setPrinting(true);
        window.print();
      }, PRINT_DELAY_MS);
    },
    [cancelPending],
  );

  const dropPrint = useCallback(() => {
    cancelPending();
    setPrintJob(null);
  }, [cancelPending]);

  useEffect(() => {
    const ended = () => setPrinting(false);
    window.addEventListener(PRINT_ENDED_EVENT, ended);
    return () => window.removeEventListener(PRINT_ENDED_EVENT, ended);
  }, []);

  useEffect(() => cancelPending, [cancelPending]);

  return { printJob, printing, print, dropPrint };
}
