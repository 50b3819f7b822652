// Draws the printed sheet of a document type into the print area.
import type { CertificateDetail, PrescriptionDetail, Profile } from "../api/types";

export interface DocumentSheetProps {
  type: "prescription" | "certificate";
  detail: PrescriptionDetail | CertificateDetail;
  profile: Profile;
  paperSize: string;
}

/** The sheet for the job's type; the sheets themselves are drawn by the documents module. */
export function DocumentSheet(_props: DocumentSheetProps) {
  return null;
}
