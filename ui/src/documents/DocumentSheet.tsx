// Draws the printed sheet of a document type; the print area uses it.
import type { CertificateDetail, PrescriptionDetail, Profile } from "../api/types";
import { CertificateSheet } from "./CertificateSheet";
import { PrescriptionSheet } from "./PrescriptionSheet";

export interface DocumentSheetProps {
  type: "prescription" | "certificate";
  detail: PrescriptionDetail | CertificateDetail;
  profile: Profile;
  paperSize: string;
}

/** The prescription sheet or the certificate sheet, by the job's type. */
export function DocumentSheet({ type, detail, profile, paperSize }: DocumentSheetProps) {
  return type === "prescription" ? (
    <PrescriptionSheet detail={detail as PrescriptionDetail} profile={profile} paperSize={paperSize} />
  ) : (
    <CertificateSheet detail={detail as CertificateDetail} profile={profile} paperSize={paperSize} />
  );
}
