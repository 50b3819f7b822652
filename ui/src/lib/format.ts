// French formatters shared by every screen: names, dates, ages, sexes, prices,
// file sizes, last visits. Pure functions; dates are the host's "YYYY-MM-DD"
// texts read in the machine's local time zone.

const MISSING = "—";
const DAY_MS = 86_400_000;

const LONG_DATE = new Intl.DateTimeFormat("fr-FR", { day: "2-digit", month: "long", year: "numeric" });
const SHORT_DATE = new Intl.DateTimeFormat("fr-FR", { day: "2-digit", month: "2-digit", year: "numeric" });
const PRICE = new Intl.NumberFormat("fr-TN", { minimumFractionDigits: 3, maximumFractionDigits: 3 });
const MEGABYTES = new Intl.NumberFormat("fr-FR", { minimumFractionDigits: 1, maximumFractionDigits: 1 });

export interface PersonName {
  firstName: string;
  lastName: string;
}

export interface PersonSummaryFields extends PersonName {
  clinicalRecord?: string | null;
  phone?: string | null;
  birthDate?: string | null;
}

/** First and last name joined by a space, trimmed as a whole. */
export function fullName(person: PersonName): string {
  return `${person.firstName ?? ""} ${person.lastName ?? ""}`.trim();
}

/** The two initials in upper case; "?" when both names are blank. */
export function initialsOf(person: PersonName): string {
  const first = (person.firstName ?? "").trim().charAt(0);
  const last = (person.lastName ?? "").trim().charAt(0);
  const initials = `${first}${last}`.toUpperCase();
  return initials === "" ? "?" : initials;
}

/** A name held as one text (as summaries give it) split for its initials: the first word, then the rest. */
export function nameParts(name: string): PersonName {
  const words = name.trim().split(/\s+/).filter((word) => word !== "");
  return { firstName: words[0] ?? "", lastName: words.slice(1).join(" ") };
}

/** A local date from a text beginning "YYYY-MM-DD"; null otherwise. Day overflow carries over. */
export function parseIsoDate(text: string | null | undefined): Date | null {
  if (!text) return null;
  const match = /^(\d{4})-(\d{2})-(\d{2})/.exec(text);
  if (!match) return null;
  const date = new Date(2000, 0, 1);
  date.setFullYear(Number(match[1]), Number(match[2]) - 1, Number(match[3]));
  date.setHours(0, 0, 0, 0);
  return date;
}

/** "05 mars 2025", or "—" without a date. */
export function formatDateLong(text: string | null | undefined): string {
  const date = parseIsoDate(text);
  return date ? LONG_DATE.format(date) : MISSING;
}

/** "05/03/2025", or "—" without a date. */
export function formatDateShort(text: string | null | undefined): string {
  const date = parseIsoDate(text);
  return date ? SHORT_DATE.format(date) : MISSING;
}

/**
 * Whole years from the birth date to `onDate` ("YYYY-MM-DD"), or to today when
 * that is absent or unreadable; null without a birth date or outside 0..139.
 */
export function ageInYears(birthDate: string | null | undefined, onDate?: string | null): number | null {
  const birth = parseIsoDate(birthDate);
  if (!birth) return null;
  const today = parseIsoDate(onDate) ?? new Date();
  let years = today.getFullYear() - birth.getFullYear();
  const monthDiff = today.getMonth() - birth.getMonth();
  if (monthDiff < 0 || (monthDiff === 0 && today.getDate() < birth.getDate())) years -= 1;
  return years >= 0 && years < 140 ? years : null;
}

/** "{n} ans": how every screen and sheet writes an age. */
export function yearsText(age: number): string {
  return `${age} ans`;
}

/** "{n} ans", or "Âge non renseigné". */
export function ageLabel(birthDate: string | null | undefined): string {
  const age = ageInYears(birthDate);
  return age === null ? "Âge non renseigné" : yearsText(age);
}

/** The full name, then " · {n} ans" when the age is known. */
export function nameWithAge(person: PersonName & { birthDate?: string | null }): string {
  const age = ageInYears(person.birthDate);
  return age === null ? fullName(person) : `${fullName(person)} · ${yearsText(age)}`;
}

/** "Homme" for "M", "Femme" for "F", "—" otherwise. */
export function sexLabel(sex: string | null | undefined): string {
  if (sex === "M") return "Homme";
  if (sex === "F") return "Femme";
  return MISSING;
}

function pad2(n: number): string {
  return String(n).padStart(2, "0");
}

/** Today's local date as "YYYY-MM-DD". */
export function todayIso(): string {
  const now = new Date();
  return `${String(now.getFullYear()).padStart(4, "0")}-${pad2(now.getMonth() + 1)}-${pad2(now.getDate())}`;
}

/** The amount in the fr-TN format with three decimals, then " DT". */
export function formatPrice(amount: number): string {
  return `${PRICE.format(amount)} DT`;
}

/** "N Ko" below one mebibyte, "N,N Mo" from there (a French decimal comma); "0 Ko" when missing. */
export function formatFileSize(bytes: number | null | undefined): string {
  if (!bytes) return "0 Ko";
  if (bytes < 1_048_576) return `${Math.round(bytes / 1024)} Ko`;
  return `${MEGABYTES.format(bytes / 1_048_576)} Mo`;
}

/** How long ago a last visit was, in French. */
export function relativeVisit(date: string | null | undefined): string {
  const visit = parseIsoDate(date);
  if (!visit) return "Jamais";
  const today = new Date();
  today.setHours(0, 0, 0, 0);
  // Rounded, so that a day of 23 or 25 hours still counts as one.
  const days = Math.round((today.getTime() - visit.getTime()) / DAY_MS);
  if (days <= 0) return "Aujourd'hui";
  if (days === 1) return "Hier";
  if (days < 30) return `Il y a ${days} jours`;
  if (days < 365) return `Il y a ${Math.round(days / 30)} mois`;
  return `Il y a ${Math.round(days / 365)} an(s)`;
}

/** Clinical record, phone and age joined by " · "; empty when none is known. */
export function patientSummary(person: PersonSummaryFields): string {
  const parts: string[] = [];
  if (person.clinicalRecord) parts.push(`Fiche clinique ${person.clinicalRecord}`);
  if (person.phone) parts.push(person.phone);
  const age = ageInYears(person.birthDate);
  if (age !== null) parts.push(yearsText(age));
  return parts.join(" · ");
}
