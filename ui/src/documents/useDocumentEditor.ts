// What the prescription and certificate editors share: the stored document is
// copied into the form once, a preselected patient of a new document is
// fetched (a late answer after leaving is ignored), the new-patient dialog is
// open or not, and a save runs with its mode marked, then refreshes the page
// and, for a print, hands the saved document to the printer.
import { useEffect, useRef, useState } from "react";
import { api } from "../api/api";
import { errorMessage } from "../api/errors";
import type { Patient } from "../api/types";
import { useApp, type PrintJob } from "../app/AppContext";
import { useAsync, type AsyncState } from "../lib/useAsync";

export interface DocumentEditorOptions<D> {
  /** The stored document's id; absent for a new document. */
  id?: number;
  /** The patient to preselect on a new document. */
  initialPatientId?: number;
  /** Reads the stored document. */
  load: (id: number) => Promise<D>;
  /** Copies the stored document into the form; called once. */
  onLoad: (detail: D) => void;
  /** Takes the preselected patient. */
  onPatient: (patient: Patient) => void;
}

export interface DocumentSave<D> {
  /** Writes the document and answers it as stored. */
  write: () => Promise<D>;
  /** Takes the stored document into the form; answers the success message. */
  saved: (detail: D) => string;
  /** The print job of the stored document, used by the "print" mode. */
  job: (detail: D) => PrintJob;
}

export interface DocumentEditor<D, M extends string> {
  stored: AsyncState<D | null>;
  /** True while a stored document is asked for but not yet copied in. */
  waiting: boolean;
  patientDialog: boolean;
  setPatientDialog: (open: boolean) => void;
  saving: M | null;
  /** Refuses with `problem` as an error toast when given; otherwise saves. */
  save: (mode: M, problem: string | null, request: DocumentSave<D>) => Promise<void>;
}

export function useDocumentEditor<D, M extends string>({
  id,
  initialPatientId,
  load,
  onLoad,
  onPatient,
}: DocumentEditorOptions<D>): DocumentEditor<D, M> {
  const { print, toast, refresh } = useApp();
  const [saving, setSaving] = useState<M | null>(null);
  const [patientDialog, setPatientDialog] = useState(false);
  const [loaded, setLoaded] = useState(false);
  const onLoadRef = useRef(onLoad);
  onLoadRef.current = onLoad;
  const onPatientRef = useRef(onPatient);
  onPatientRef.current = onPatient;
  const stored = useAsync<D | null>(() => (id === undefined ? Promise.resolve(null) : load(id)), [id]);

  // The stored document is copied in once; later answers never overwrite what is being edited.
  useEffect(() => {
    const detail = stored.data;
    if (loaded || !detail) return;
    setLoaded(true);
    onLoadRef.current(detail);
  }, [stored.data, loaded]);

  useEffect(() => {
    if (id !== undefined || initialPatientId === undefined) return;
    let live = true;
    api.getPatient(initialPatientId).then(
      (answer) => {
        if (live) onPatientRef.current(answer.patient);
      },
      (failure) => {
        if (live) toast.error(errorMessage(failure));
      },
    );
    return () => {
      live = false;
    };
  }, [id, initialPatientId, toast]);

  const save = async (mode: M, problem: string | null, request: DocumentSave<D>) => {
    if (problem) {
      toast.error(problem);
      return;
    }
    setSaving(mode);
    try {
      const detail = await request.write();
      toast.success(request.saved(detail));
      refresh();
      if (mode === "print") print(request.job(detail));
    } catch (failure) {
      toast.error(errorMessage(failure));
    } finally {
      setSaving(null);
    }
  };

  return { stored, waiting: id !== undefined && !loaded, patientDialog, setPatientDialog, saving, save };
}
