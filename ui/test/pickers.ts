// The rows the pickers' searches answer with, and the clock of their
// settling search, shared by the tests of both pickers and of their keys.
import { act } from "@testing-library/react";
import { vi } from "vitest";
import type { ListPage, Medication, PatientListItem } from "../src/api/types";
import { patientListItem } from "./fixtures";

/** A patient row "Prénom{id} Nom{id}". */
export function patient(id: number, over: Partial<PatientListItem> = {}): PatientListItem {
  return patientListItem({ id, firstName: `Prénom${id}`, lastName: `Nom${id}`, ...over });
}

/** A catalogue row "Med{id}". */
export function medication(id: number, over: Partial<Medication> = {}): Medication {
  return { id, code: "", name: `Med${id}`, dci: "", category: "", price: 1.5, refPrice: 0, ap: "", isCustom: false, ...over };
}

/** One answer of a list search; the total is the rows given unless said. */
export function page<T>(items: T[], total = items.length): ListPage<T> {
  return { items, total };
}

/** Lets pending answers reach the screen. */
export async function flush() {
  await act(async () => {
    for (let i = 0; i < 5; i++) await Promise.resolve();
  });
}

/** Moves the fake clock on by `ms`, then lets the answers it released through. */
export async function advance(ms: number) {
  await act(async () => {
    vi.advanceTimersByTime(ms);
  });
  await flush();
}
