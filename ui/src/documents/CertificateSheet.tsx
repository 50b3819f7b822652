// The printed medical certificate, of rest ("repos") or of presence (any
// other kind): letterhead, patient, the attesting sentence, the rest period,
// reason and notes, the closing line, signature and footer.
import type { CertificateDetail, Profile } from "../api/types";
import { formatDateLong, sexLabel } from "../lib/format";
import { mergeDoctorSnapshot } from "./mergeDoctorSnapshot";
import { SheetFlow, type SheetBlock, type SheetModel } from "./sheetBlocks";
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

/** The certificate's blocks, from letterhead to footer, under its merged profile. */
export function certificateModel({ detail, profile, paperSize }: CertificateSheetProps): SheetModel {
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
  const blocks: SheetBlock[] = [
    {
      key: "head",
      node: (
        <div className="sheet-letterhead">
          <Letterhead
            profile={merged}
            metaLabel="N° de certificat"
            number={certificate.number || "À attribuer"}
            date={certificate.date}
            title={rest ? "CERTIFICAT MÉDICAL DE REPOS" : "CERTIFICAT MÉDICAL DE PRÉSENCE"}
          />
        </div>
      ),
    },
    { key: "patient", node: <PatientBlock cells={paper === "A5" ? cells.slice(0, 3) : cells} extraClass="cert-patient" /> },
    {
      key: "lead",
      group: "cert-content",
      node: (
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
      ),
    },
  ];
  if (rest) {
    blocks.push({
      key: "period",
      group: "cert-content",
      node: (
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
      ),
    });
  }
  const section = (key: string, label: string, value: string | null) => {
    if (!value) return;
    const render = (part: string, continued: boolean) => (
      <div className={continued ? "cert-section cert-section-continued" : "cert-section"}>
        {continued ? null : <span className="sheet-label">{label}</span>}
        <p data-sheet-text="">{part}</p>
      </div>
    );
    blocks.push({ key, group: "cert-content", node: render(value, false), text: { value, render } });
  };
  section("reason", rest ? "Motif / constatations" : "Motif de consultation", certificate.reason);
  section("notes", "Observations et recommandations", certificate.notes);
  blocks.push(
    { key: "mention", group: "cert-content", node: <p className="cert-mention">{rest ? REST_MENTION : PRESENCE_MENTION}</p> },
    { key: "signature", node: <Signature profile={merged} extraClass="cert-signature" />, keepWithNext: true, end: true },
    { key: "foot", node: <SheetFoot text={FOOT_TEXT} meta={footMeta(certificate.number, merged)} />, end: true },
  );
  return { paper, profile: merged, extraClass: "certificate-sheet", blocks, number: certificate.number, patientName: patientNameOf(patient) };
}

export function CertificateSheet(props: CertificateSheetProps) {
  const model = certificateModel(props);
  return (
    <SheetRoot paper={model.paper} profile={model.profile} extraClass={model.extraClass} className={props.className}>
      <SheetFlow blocks={model.blocks} />
    </SheetRoot>
  );
}
