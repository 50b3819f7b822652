// The printed medical certificate, of rest ("repos") or of presence (any
// other kind): letterhead, patient, the attesting sentence, the rest period,
// reason and notes, the closing line, signature and footer.
import type { CertificateDetail, Profile } from "../api/types";
import { formatDateLong, sexLabel } from "../lib/format";
import { mergeDoctorSnapshot } from "./mergeDoctorSnapshot";
import { Letterhead, PatientBlock, SheetFoot, SheetRoot, Signature, type PatientCell } from "./SheetParts";
import { ageCell, civilityLabel, daysLabel, doctorNameOf, footMeta, patientNameOf, sheetPaper } from "./sheetText";

export interface CertificateSheetProps {
  detail: CertificateDetail;
  profile: Profile;
  paperSize?: string;
  className?: string;
}

const REST_MENTION = "Le repos prescrit doit être respecté. Toute reprise anticipée d'activité nécessite un avis médical.";
const PRESENCE_MENTION = "Ce certificat est délivré pour servir et valoir ce que de droit.";
const FOOT_TEXT = "Certificat établi à la demande de l'intéressé(e) et remis en main propre.";

export function CertificateSheet({ detail, profile, paperSize, className }: CertificateSheetProps) {
  const { certificate, patient } = detail;
  const merged = mergeDoctorSnapshot(certificate.doctorSnapshot, profile);
  const paper = sheetPaper(paperSize, merged);
  const rest = certificate.kind === "repos";
  const cells: PatientCell[] = [
    { label: "Patient", value: patientNameOf(patient) },
    { label: "Né(e) le", value: patient.birthDate ? formatDateLong(patient.birthDate) : "—" },
    { label: "Âge", value: ageCell(patient.birthDate, certificate.date) },
    { label: "Sexe", value: sexLabel(patient.sex) },
  ];
  return (
    <SheetRoot paper={paper} profile={merged} extraClass="certificate-sheet" className={className}>
      <Letterhead
        profile={merged}
        metaLabel="N° de certificat"
        number={certificate.number || "À attribuer"}
        date={certificate.date}
        title={rest ? "CERTIFICAT MÉDICAL DE REPOS" : "CERTIFICAT MÉDICAL DE PRÉSENCE"}
      />
      <PatientBlock cells={paper === "A5" ? cells.slice(0, 3) : cells} extraClass="cert-patient" />
      <div className="cert-content">
        <p className="cert-lead">
          {"Je soussigné, "}
          <strong>{doctorNameOf(merged)}</strong>
          {merged.specialty ? `, ${merged.specialty},` : ","}
          {rest ? " certifie avoir examiné le " : " certifie avoir reçu à mon cabinet, le "}
          <strong>{formatDateLong(certificate.date)}</strong>
          {rest ? " " : ", "}
          {`${civilityLabel(patient.sex)} `}
          <strong>{patientNameOf(patient)}</strong>
          {patient.birthDate ? `, né(e) le ${formatDateLong(patient.birthDate)}` : ""}
          {rest ? (
            <>
              {" et lui prescris un repos médical de "}
              <strong>{daysLabel(certificate.days)}</strong>
              {"."}
            </>
          ) : (
            ", en consultation médicale."
          )}
        </p>
        {rest ? (
          <div className="cert-period">
            <div>
              <span className="sheet-label">Début du repos</span>
              <strong>{formatDateLong(certificate.startDate)}</strong>
            </div>
            <div>
              <span className="sheet-label">Fin du repos</span>
              <strong>{formatDateLong(certificate.endDate)}</strong>
            </div>
            <div>
              <span className="sheet-label">Durée</span>
              <strong>{daysLabel(certificate.days)}</strong>
            </div>
          </div>
        ) : null}
        {certificate.reason ? (
          <div className="cert-section">
            <span className="sheet-label">{rest ? "Motif / constatations" : "Motif de consultation"}</span>
            <p>{certificate.reason}</p>
          </div>
        ) : null}
        {certificate.notes ? (
          <div className="cert-section">
            <span className="sheet-label">Observations et recommandations</span>
            <p>{certificate.notes}</p>
          </div>
        ) : null}
        <p className="cert-mention">{rest ? REST_MENTION : PRESENCE_MENTION}</p>
      </div>
      <Signature profile={merged} extraClass="cert-signature" />
      <SheetFoot text={FOOT_TEXT} meta={footMeta(certificate.number, merged)} />
    </SheetRoot>
  );
}
