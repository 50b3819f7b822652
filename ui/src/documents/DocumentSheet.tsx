// Draws the printed sheet of a document type; the print area uses it.
import type { CertificateDetail, PrescriptionDetail, Profile } from "../api/types";
import { CertificateSheet, certificateModel } from "./CertificateSheet";
import { PrescriptionSheet, prescriptionModel } from "./PrescriptionSheet";
import type { SheetModel } from "./sheetBlocks";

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

/** The blocks of the job's sheet, for printing page by page. */
export function documentModel({ type, detail, profile, paperSize }: DocumentSheetProps): SheetModel {
  return type === "prescription"
    ? prescriptionModel({ detail: detail as PrescriptionDetail, profile, paperSize })
    : certificateModel({ detail: detail as CertificateDetail, profile, paperSize });
}
