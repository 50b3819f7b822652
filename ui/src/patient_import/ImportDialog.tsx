// The dialog that imports the legacy program's patients from a pg_dump file.
// It hands the chosen file's bytes, read once when it is picked, to the host
// for the preview, and on confirmation those same bytes to the import; the
// page never decodes, parses or runs the SQL. It cannot be closed while the
// import runs.
import { useRef, useState } from "react";
import { CircleCheck, DatabaseBackup, FileText, ShieldCheck, Upload } from "lucide-react";
import { api } from "../api/api";
import { errorMessage } from "../api/errors";
import type { ImportPreview, ImportResult } from "../api/types";
import { useApp } from "../app/AppContext";
import { Alert } from "../ui/Alert";
import { Button } from "../ui/Button";
import { Modal } from "../ui/Modal";
import { Spinner } from "../ui/Spinner";
import { ImportSyncSummary } from "./ImportSyncSummary";
import {
  DUMP_ACCEPT,
  checkDumpFile,
  dumpSizeText,
  fileUnreadableText,
  formatCount,
  importResultText,
  importToastText,
  reusedLegacyIdsText,
} from "./importText";

export interface ImportDialogProps {
  onClose: () => void;
  /** Called once after a successful import. */
  onImported: () => void;
}

const HELP_TEXT =
  "Le fichier est analysé dans Velmora, sans exécuter le SQL. Une sauvegarde de la base est créée automatiquement avant l'import. Les ordonnances et certificats ne sont pas modifiés.";
const MATCHING_TEXT =
  "Les patients sont rapprochés par leur ancien identifiant, puis par leur ancien numéro de dossier. Les fiches existantes sont mises à jour, les nouvelles sont ajoutées. Aucune fiche absente du fichier n'est supprimée.";

// The import must send exactly what the preview analysed, and the web view
// reads a picked file afresh at each use: its bytes are held once, as read
// when it was picked. Held in the page rather than in a Blob, whose bytes
// the web view keeps in another process and would carry back at each send.
async function snapshotOf(file: File): Promise<ArrayBuffer> {
  try {
    return await file.arrayBuffer();
  } catch (e) {
    throw fileUnreadableText(e);
  }
}

export function SqlImportDialog({ onClose, onImported }: ImportDialogProps) {
  const { toast } = useApp();
  const fileInput = useRef<HTMLInputElement>(null);
  const [fileName, setFileName] = useState<string | null>(null);
  const [fileSize, setFileSize] = useState(0);
  const [dumpFile, setDumpFile] = useState<ArrayBuffer | null>(null);
  const [preview, setPreview] = useState<ImportPreview | null>(null);
  const [result, setResult] = useState<ImportResult | null>(null);
  const [analysing, setAnalysing] = useState(false);
  const [importing, setImporting] = useState(false);
  const [error, setError] = useState<string | null>(null);
  // Set while reading, analysing or importing; the state flags alone would let
  // a second request in before the next render.
  const busy = useRef(false);
  const importingRef = useRef(false);

  const pick = async (file: File | undefined) => {
    if (!file || busy.current) return;
    setError(null);
    setPreview(null);
    setResult(null);
    setDumpFile(null);
    setFileName(file.name);
    setFileSize(file.size);
    const refusal = checkDumpFile(file.name, file.size);
    if (refusal) {
      setError(refusal);
      return;
    }
    busy.current = true;
    setAnalysing(true);
    try {
      const bytes = await snapshotOf(file);
      setDumpFile(bytes);
      setPreview(await api.previewPatientsSql(bytes));
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      busy.current = false;
      setAnalysing(false);
    }
  };

  const runImport = async () => {
    if (dumpFile === null || busy.current) return;
    busy.current = true;
    importingRef.current = true;
    setImporting(true);
    setError(null);
    try {
      const answer = await api.importPatientsSql(dumpFile);
      setResult(answer);
      onImported();
      toast.success(importToastText(answer));
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      busy.current = false;
      importingRef.current = false;
      setImporting(false);
    }
  };

  const close = () => {
    if (importingRef.current) return;
    onClose();
  };

  const footer = result ? (
    <Button type="button" onClick={close}>
      Fermer
    </Button>
  ) : (
    <>
      <Button type="button" variant="ghost" disabled={importing} onClick={close}>
        Annuler
      </Button>
      <Button
        type="button"
        icon={<Upload size={16} />}
        loading={importing}
        disabled={preview === null || analysing}
        onClick={() => void runImport()}
      >
        Importer les patients
      </Button>
    </>
  );

  return (
    <Modal
      size="lg"
      title="Importer des patients depuis un dump SQL"
      description="Fichier pg_dump de l'ancien logiciel e2, avec la table e2_pat."
      onClose={close}
      footer={footer}
    >
      <div className="import-layout">
        <div className="import-picker">
          <span className="import-picker-icon">
            <FileText size={24} />
          </span>
          <div className="import-picker-main">
            <strong>{fileName ?? "Aucun fichier sélectionné"}</strong>
            <span>
              {fileName !== null ? `${dumpSizeText(fileSize)} · dump PostgreSQL` : "Choisissez le fichier .sql à analyser."}
            </span>
          </div>
          <Button
            type="button"
            variant="secondary"
            size="sm"
            icon={<Upload size={15} />}
            disabled={analysing || importing}
            onClick={() => fileInput.current?.click()}
          >
            Choisir un fichier
          </Button>
          <input
            ref={fileInput}
            type="file"
            accept={DUMP_ACCEPT}
            hidden
            data-testid="dump-file"
            onChange={(e) => {
              const file = e.target.files?.[0];
              // Emptied at once, so that picking the same file again is seen as a change.
              e.target.value = "";
              void pick(file);
            }}
          />
        </div>

        {fileName === null ? (
          <div className="import-help">
            <ShieldCheck size={18} />
            <div>
              <strong>Import local et sans risque</strong>
              <p>{HELP_TEXT}</p>
            </div>
          </div>
        ) : null}

        {analysing ? <Spinner label="Analyse du dump SQL…" /> : null}

        {error !== null ? (
          <Alert tone="danger" title="Import impossible">
            {error}
          </Alert>
        ) : null}

        {preview !== null && result === null ? (
          <>
            <div className="import-stats">
              {(
                [
                  [preview.total, "patients détectés"],
                  [preview.newCount, "nouveaux"],
                  [preview.updateCount, "mises à jour"],
                  [preview.duplicateNames, "homonymes"],
                  [preview.incompleteNames, "noms incomplets"],
                  [preview.invalidDates, "dates invalides"],
                ] as const
              ).map(([value, label]) => (
                <div key={label}>
                  <strong>{formatCount(value)}</strong>
                  <span>{label}</span>
                </div>
              ))}
            </div>
            <ImportSyncSummary sync={preview} />
            <Alert tone="warning" title="Avant de confirmer">
              {MATCHING_TEXT}
            </Alert>
            {preview.duplicateNames > 0 ? (
              <p className="import-note">
                {formatCount(preview.duplicateNames)} homonyme(s) né(s) le même jour seront conservés comme fiches distinctes.
              </p>
            ) : null}
            {preview.reusedLegacyIds > 0 ? (
              <p className="import-note">{reusedLegacyIdsText(preview.reusedLegacyIds)}</p>
            ) : null}
          </>
        ) : null}

        {result !== null ? (
          <>
            <Alert tone="success" title="Import terminé">
              {importResultText(result)}
            </Alert>
            <ImportSyncSummary sync={result} />
            <div className="backup-path">
              <DatabaseBackup size={15} />
              <span className="mono">{result.backupPath}</span>
            </div>
            <p className="import-note">
              <CircleCheck size={14} /> La liste des patients et les statistiques ont été actualisées.
            </p>
          </>
        ) : null}
      </div>
    </Modal>
  );
}

/** The name the patients list opens the dialog by. */
export const ImportDialog = SqlImportDialog;
