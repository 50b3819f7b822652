// The printed prescription: letterhead, patient, diagnosis, the numbered
// medication lines, advice, signature and footer. Drawn alike for the
// editor's live preview and for printing.
import { DEFAULT_FOOTER } from "../api/profile";
import type { PrescriptionDetail, Profile } from "../api/types";
import { sexLabel } from "../lib/format";
import { mergeDoctorSnapshot } from "./mergeDoctorSnapshot";
import { SheetFlow, type SheetBlock, type SheetModel } from "./sheetBlocks";
import { Letterhead, PatientBlock, SheetFoot, SheetRoot, Signature, type PatientCell } from "./SheetParts";
import { ageCell, footMeta, patientNameOf, posologyLine, printedItems, sheetPaper } from "./sheetText";

export interface PrescriptionSheetProps {
  detail: PrescriptionDetail;
  profile: Profile;
  paperSize?: string;
  className?: string;
}

/** The prescription's blocks, from letterhead to footer, under its merged profile. */
export function prescriptionModel({ detail, profile, paperSize }: PrescriptionSheetProps): SheetModel {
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
  const blocks: SheetBlock[] = [
    {
      key: "head",
      node: (
        <div className="sheet-letterhead">
          <Letterhead
            profile={merged}
            metaLabel="N° d'ordonnance"
            number={prescription.status === "draft" ? "Brouillon" : prescription.number}
            date={prescription.date}
            title="ORDONNANCE"
          />
        </div>
      ),
    },
    { key: "patient", node: <PatientBlock cells={paper === "A5" ? cells.slice(0, 3) : cells} /> },
  ];
  if (prescription.diagnosis) {
    blocks.push({
      key: "diagnosis",
      node: (
        <div className="sheet-diagnosis">
          <span className="sheet-label">Diagnostic</span>
          <span>{prescription.diagnosis}</span>
        </div>
      ),
    });
  }
  if (items.length === 0) {
    blocks.push({ key: "no-items", group: "items", node: <li className="sheet-items-empty">Aucun médicament ajouté à cette ordonnance.</li> });
  }
  items.forEach((item, index) => {
    const posology = posologyLine(item);
    blocks.push({
      key: `item-${item.id}-${index}`,
      group: "items",
      node: (
        <li className="sheet-item">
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
      ),
    });
  });
  if (prescription.notes) {
    const notes = (part: string, continued: boolean) => (
      <div className="sheet-notes">
        {continued ? null : <span className="sheet-label">Conseils et remarques</span>}
        <p data-sheet-text="">{part}</p>
      </div>
    );
    blocks.push({ key: "notes", node: notes(prescription.notes, false), text: { value: prescription.notes, render: notes } });
  }
  blocks.push(
    { key: "signature", node: <Signature profile={merged} />, keepWithNext: true, end: true },
    { key: "foot", node: <SheetFoot text={merged.footer || DEFAULT_FOOTER} meta={footMeta(prescription.number, merged)} />, end: true },
  );
  return { paper, profile: merged, blocks, number: prescription.number, patientName: patientNameOf(patient) };
}

export function PrescriptionSheet(props: PrescriptionSheetProps) {
  const model = prescriptionModel(props);
  return (
    <SheetRoot paper={model.paper} profile={model.profile} className={props.className}>
      <SheetFlow blocks={model.blocks} />
    </SheetRoot>
  );
}
