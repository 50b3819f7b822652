// The pickers and the live preview the two document editors share.
export { MedicationPicker, MEDICATION_PICKER_LIMIT, type MedicationPickerProps } from "./MedicationPicker";
export { PatientPicker, PATIENT_PICKER_LIMIT, type PatientPickerProps } from "./PatientPicker";
export { PreviewCanvas, type PreviewCanvasProps } from "./PreviewCanvas";
export { PREVIEW_INITIAL_ZOOM, previewZoom, sheetWidthPx } from "./previewZoom";
export { PICKER_DEBOUNCE_MS } from "./usePickerSearch";
