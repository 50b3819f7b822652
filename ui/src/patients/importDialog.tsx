// The patients list's entry to the legacy import dialog, which lives in its
// own folder. STAND-IN until that dialog lands: it shows nothing, so the
// list's import button only sets its flag; replace this body with
//   export { ImportDialog } from "../patient_import/ImportDialog";
export interface ImportDialogProps {
  onClose: () => void;
  onImported: () => void;
}

export function ImportDialog(_props: ImportDialogProps) {
  return null;
}
