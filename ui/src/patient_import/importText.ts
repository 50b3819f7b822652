// The import dialog's rules without pixels: which files it accepts, how it
// writes sizes and counts, and the texts of a finished import.
import type { ImportResult } from "../api/types";
import { formatFileSize } from "../lib/format";

/** The largest dump accepted, in bytes (100 MiB); a file of exactly this size is read. */
export const MAX_IMPORT_BYTES = 104_857_600;

const COUNT = new Intl.NumberFormat("fr-FR");

/** A count with French digit grouping. */
export function formatCount(n: number): string {
  return COUNT.format(n);
}

/** The refusal of a picked file, or null when it may be read. */
export function checkDumpFile(name: string, size: number): string | null {
  if (!name.toLowerCase().endsWith(".sql")) return "Sélectionnez un fichier .sql produit par pg_dump.";
  if (size > MAX_IMPORT_BYTES) return "Le fichier dépasse 100 Mo. Utilisez un dump contenant uniquement les patients.";
  return null;
}

/** "< 1 Ko" for 1 to 1023 bytes, the usual file size otherwise ("0 Ko" when empty). */
export function dumpSizeText(size: number): string {
  return size >= 1 && size < 1024 ? "< 1 Ko" : formatFileSize(size);
}

/** The closing toast of a successful import. */
export function importToastText(result: Pick<ImportResult, "inserted" | "updated">): string {
  return `${formatCount(result.inserted)} patient(s) ajouté(s), ${formatCount(result.updated)} fiche(s) mise(s) à jour.`;
}

/** The text of the success alert. */
export function importResultText(result: Pick<ImportResult, "inserted" | "updated" | "total">): string {
  return (
    `${formatCount(result.inserted)} patient(s) ajouté(s) et ${formatCount(result.updated)} fiche(s) mise(s) à jour ` +
    `sur ${formatCount(result.total)} patient(s) lus.`
  );
}

/** The preview's warning about legacy ids that now designate another person. */
export function reusedLegacyIdsText(count: number): string {
  return (
    `${formatCount(count)} identifiant(s) de l'ancien logiciel désigne(nt) désormais une autre personne : ` +
    "ces lignes seront ajoutées comme nouveaux patients (ou rapprochées par leur numéro de dossier) " +
    "et les fiches qui portaient ces identifiants gardent leurs données."
  );
}

/** The refusal of a picked file the system could not read, with its own detail. */
export function fileUnreadableText(failure: unknown): string {
  const message = (failure as { message?: unknown } | null)?.message;
  const detail = typeof message === "string" ? message : String(failure);
  return `Le fichier n'a pas pu être lu. ${detail}`;
}
