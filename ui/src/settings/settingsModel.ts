// The settings page's rules without pixels: the preset accents, the logo's
// limits and reading, the dirty rule and the check before a save.
import type { Profile } from "../api/types";
import { PAPER_MM, type Paper } from "../documents/sheetText";

export const ACCENT_COLORS: readonly string[] = ["#0f766e", "#0b3b36", "#1d4ed8", "#7c3aed", "#b45309", "#be123c"];

/** The largest logo file accepted, in bytes (decimal, not 1.5 MiB). */
export const MAX_LOGO_BYTES = 1_500_000;

const paperChoice = (value: Paper) => ({ value, dimensions: `${PAPER_MM[value].width} × ${PAPER_MM[value].height} mm` });
export const PAPER_SIZES = [paperChoice("A4"), paperChoice("A5")] as const;

/** Whether the working copy differs from the stored profile, key by key in order. */
export function isDirty(working: Profile, stored: Profile): boolean {
  return JSON.stringify(working) !== JSON.stringify(stored);
}

/** The refusal of a save, or null; the name is checked trimmed but sent as typed. */
export function checkProfileForSave(working: Profile): string | null {
  return working.doctorName.trim() === "" ? "Renseignez au moins le nom du praticien." : null;
}

/** The image types the host keeps as a logo. */
const LOGO_TYPES: readonly string[] = ["image/png", "image/jpeg", "image/webp", "image/svg+xml"];

/** The refusal of a chosen logo file, or null when it may be read. */
export function checkLogoFile(file: Pick<File, "type" | "size">): string | null {
  if (!LOGO_TYPES.includes(file.type.toLowerCase())) return "Sélectionnez un fichier image (PNG, JPG ou SVG).";
  if (file.size > MAX_LOGO_BYTES) return "Le logo doit faire moins de 1,5 Mo.";
  return null;
}

/** Reads the file as a "data:" URL; resolves with null when the reader gives no text. */
export function readAsDataUrl(file: Blob): Promise<string | null> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(typeof reader.result === "string" ? reader.result : null);
    reader.onerror = () => reject(reader.error ?? new Error("read failed"));
    reader.readAsDataURL(file);
  });
}
