// Printing a stored certificate from a list. A rest without a valid period
// (a fresh duplicate has none) would print as a rest of 0 days: it is not
// printed; its editor opens with what is missing, where the period is set.
import { useCallback } from "react";
import { api } from "../api/api";
import { useApp } from "../app/AppContext";
import { periodProblem } from "./certificateModel";

/** Prints the certificate `id`, or opens its editor with the reason it cannot be printed. Failures reject. */
export function useCertificatePrint(): (id: number) => Promise<void> {
  const { navigate, print, profile, toast } = useApp();
  return useCallback(
    async (id: number) => {
      const detail = await api.getCertificate(id);
      const { kind, startDate, endDate } = detail.certificate;
      const problem = periodProblem(kind, startDate, endDate);
      if (problem) {
        toast.error(problem);
        navigate({ page: "certificate", id });
        return;
      }
      print({ type: "certificate", detail, profile });
    },
    [navigate, print, profile, toast],
  );
}
