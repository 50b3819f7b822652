// Turning failures into the one text the page shows, and the small text
// normaliser the medication writers use.

const UNEXPECTED = "Une erreur inattendue est survenue.";

/** The text to show for any rejected call or thrown value. */
export function errorMessage(failure: unknown): string {
  if (typeof failure === "string") return failure;
  if (failure instanceof Error) return failure.message;
  return UNEXPECTED;
}

/** The text trimmed at both ends; null when missing or blank. */
export function emptyToNull(text: string | null | undefined): string | null {
  if (text === null || text === undefined) return null;
  const trimmed = text.trim();
  return trimmed === "" ? null : trimmed;
}
