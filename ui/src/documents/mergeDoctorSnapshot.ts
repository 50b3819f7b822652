// The letterhead a stored document prints under: its frozen doctor snapshot
// laid over the current profile, keeping the current logo unless the
// snapshot carries one. Only a logo the page may draw counts (shownLogo).
import type { Profile } from "../api/types";
import { shownLogo } from "./shownLogo";

/** The profile with a readable snapshot (one that names a doctor) laid over it; else the profile. */
export function mergeDoctorSnapshot(snapshot: string | null | undefined, profile: Profile): Profile {
  if (!snapshot) return profile;
  let parsed: unknown;
  try {
    parsed = JSON.parse(snapshot);
  } catch {
    return profile;
  }
  if (typeof parsed !== "object" || parsed === null || Array.isArray(parsed)) return profile;
  const fromSnapshot = parsed as Partial<Profile>;
  if (!fromSnapshot.doctorName) return profile;
  const logo = shownLogo(fromSnapshot.logo) ?? shownLogo(profile.logo);
  return { ...profile, ...fromSnapshot, logo };
}
