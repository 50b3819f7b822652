// The printed prescription: letterhead, patient, diagnosis, the numbered
// medication lines, advice, signature and footer. Drawn alike for the
// editor's live preview and for printing.
import { DEFAULT_FOOTER } from "../api/profile";
import type { PrescriptionDetail, Profile } from "../api/types";
import { sexLabel } from "../lib/format";
import { mergeDoctorSnapshot } from "./mergeDoctorSnapshot";
import { Letterhead, PatientBlock, SheetFoot, SheetRoot, Signature, type PatientCell } from "./SheetParts";
import { ageCell, footMeta, patientNameOf, posologyLine, printedItems, sheetPaper } from "./sheetText";

export interface PrescriptionSheetProps {
  detail: PrescriptionDetail;
  profile: Profile;
  paperSize?: string;
  className?: string;
}

export function PrescriptionSheet({ detail, profile, paperSize, className }: PrescriptionSheetProps) {
  const { prescription, patient } = detail;
  const merged = mergeDoctorSnapshot(prescription.doctorSnapshot, profile);
  const paper = sheetPaper(paperSize, merged);
  const items = printedItems(detail.items);
  const cells: PatientCell[] = [
    { label: "Patient", value: patientNameOf(patient) },
    { label: "Âge", value: ageCell(patient.birthDate, prescription.date) },
    { label: "Sexe", value: sexLabel(patient.sex) },
    { label: "Téléphone", value: patient.phone || "—" },
  ];
  return (
    <SheetRoot paper={paper} profile={merged} className={className}>
      <Letterhead
        profile={merged}
        metaLabel="N° d'ordonnance"
        number={prescription.status === "draft" ? "Brouillon" : prescription.number}
        date={prescription.date}
        title="ORDONNANCE"
      />
      <PatientBlock cells={paper === "A5" ? cells.slice(0, 3) : cells} />
      {prescription.diagnosis ? (
        <div className="sheet-diagnosis">
          <span className="sheet-label">Diagnostic</span>
          <span>{prescription.diagnosis}</span>
        </div>
      ) : null}
      <ol className="sheet-items">
        {items.length === 0 ? (
          <li className="sheet-items-empty">Aucun médicament ajouté à cette ordonnance.</li>
        ) : (
          items.map((item, index) => {
            const posology = posologyLine(item);
            return (
              <li key={item.id} className="sheet-item">
                <span className="sheet-item-index">{index + 1}</span>
                <div className="sheet-item-body">
                  <div className="sheet-med">
                    <strong>{item.medicationName}</strong>
                    {item.dci ? <span className="sheet-dci">{item.dci}</span> : null}
                  </div>
                  {posology ? <div className="sheet-posology">{posology}</div> : null}
                  {item.instructions ? <div className="sheet-instructions">{item.instructions}</div> : null}
                </div>
              </li>
            );
          })
        )}
      </ol>
      {prescription.notes ? (
        <div className="sheet-notes">
          <span className="sheet-label">Conseils et remarques</span>
          <p>{prescription.notes}</p>
        </div>
      ) : null}
      <Signature profile={merged} />
      <SheetFoot text={merged.footer || DEFAULT_FOOTER} meta={footMeta(prescription.number, merged)} />
    </SheetRoot>
  );
}
