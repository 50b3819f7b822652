// The import dialog's rules without pixels: which files it accepts, how it
// writes sizes and counts, and the texts of a finished import.
import type { ImportPreview, ImportResult } from "../api/types";
import { formatFileSize } from "../lib/format";

/** The largest dump accepted, in bytes (100 MiB); a file of exactly this size is read. */
export const MAX_IMPORT_BYTES = 104_857_600;

const COUNT = new Intl.NumberFormat("fr-FR");

/** A count with French digit grouping. */
export function formatCount(n: number): string {
  return COUNT.format(n);
}

/**
 * Names of what pg_dump writes, besides the .sql it should be: archives and
 * compressed dumps are sent too, for the host tells them by their bytes and
 * says what to do with each.
 */
const DUMP_ENDINGS = [".sql", ".dump", ".backup", ".tar", ".gz"];
const DIRECTORY_TOC = "toc.dat";

/** The file picker's hint: the names above. */
export const DUMP_ACCEPT = [...DUMP_ENDINGS, ".dat", "application/sql", "text/plain"].join(",");

/** The refusal of a picked file, or null when it may be read. */
export function checkDumpFile(name: string, size: number): string | null {
  const lower = name.toLowerCase();
  if (!DUMP_ENDINGS.some((ending) => lower.endsWith(ending)) && lower !== DIRECTORY_TOC) {
    return "Sélectionnez un fichier .sql produit par pg_dump.";
  }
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

/**
 * What a re-import does besides adding and updating, alike in the preview and
 * the result: fields changed in Velmora since the last import and kept, fields
 * changed on both sides where Velmora's value is kept, rows joined to a
 * patient created in Velmora, close pairs of names left apart, and at most 20
 * French sentences, each on one patient or on how the file was read.
 */
export type ImportSync = Pick<ImportPreview, "keptEdits" | "conflicts" | "linkedByIdentity" | "toReview" | "notes">;

/** One line for each of the re-import's counts above 0, in the order of the answer. */
export function syncCountLines(sync: ImportSync): string[] {
  const lines: [number, string][] = [
    [sync.keptEdits, "correction(s) faite(s) dans Velmora gardée(s)"],
    [sync.conflicts, "conflit(s) : valeur modifiée des deux côtés, celle de Velmora est gardée"],
    [sync.linkedByIdentity, "fiche(s) rapprochée(s) d'une fiche créée dans Velmora"],
    [sync.toReview, "paire(s) de fiches aux noms proches à vérifier"],
  ];
  return lines.filter(([count]) => count > 0).map(([count, text]) => `${formatCount(count)} ${text}`);
}
