// The data and backup card: counts, database size and place, a backup on
// demand and the backups folder shown in the file manager. The last backup's
// path lives only as long as the page is shown. When no program can show the
// folder, the card says so where it stays, with the folder's place as text
// the doctor can select and copy (a toast would go before it could be). A
// backups folder that can't take a backup (a link to an unplugged disk) is
// said in the card, in the host's words.
import { useRef, useState } from "react";
import { Database, FolderOpen, ShieldCheck } from "lucide-react";
import { api } from "../api/api";
import { errorMessage } from "../api/errors";
import { showInFileManager } from "../api/shell";
import { useApp } from "../app/AppContext";
import { formatFileSize } from "../lib/format";
import { useAsync } from "../lib/useAsync";
import { Alert } from "../ui/Alert";
import { Button } from "../ui/Button";
import { Spinner } from "../ui/Spinner";

export function DataCard() {
  const { toast, refreshKey } = useApp();
  const info = useAsync(() => api.getDataInfo(), [refreshKey]);
  const [lastBackup, setLastBackup] = useState<string | null>(null);
  const [backingUp, setBackingUp] = useState(false);
  const [folderFailure, setFolderFailure] = useState<string | null>(null);
  const backingUpRef = useRef(false);

  const backup = async () => {
    if (backingUpRef.current) return;
    backingUpRef.current = true;
    setBackingUp(true);
    try {
      setLastBackup(await api.backupDatabase());
      toast.success("Sauvegarde de la base créée.");
      info.reload();
    } catch (failure) {
      toast.error(errorMessage(failure));
    } finally {
      backingUpRef.current = false;
      setBackingUp(false);
    }
  };

  const openFolder = async (dir: string) => {
    setFolderFailure(null);
    try {
      await showInFileManager(dir);
    } catch (failure) {
      setFolderFailure(errorMessage(failure));
    }
  };

  let body;
  if (info.loading && info.data === null) {
    body = <Spinner />;
  } else if (info.error !== null || info.data === null) {
    body = <Alert tone="warning">Impossible de lire les informations de stockage.</Alert>;
  } else {
    const data = info.data;
    const cells: Array<[number, string]> = [
      [data.patientCount, "patients"],
      [data.prescriptionCount, "ordonnances"],
      [data.certificateCount, "certificats"],
      [data.medicationCount, "médicaments"],
    ];
    body = (
      <>
        <div className="data-stats">
          {cells.map(([count, label]) => (
            <div key={label}>
              <strong>{count}</strong>
              <span>{label}</span>
            </div>
          ))}
        </div>
        <dl className="data-list">
          <div>
            <dt>Base de données</dt>
            <dd className="mono">{formatFileSize(data.dbSize)}</dd>
          </div>
          <div>
            <dt>Emplacement</dt>
            <dd className="mono path-value">{data.dbPath}</dd>
          </div>
        </dl>
        {data.backupDirProblem !== null ? (
          <div className="folder-failure">
            <Alert tone="warning">
              <span className="selectable-text">{data.backupDirProblem}</span>
            </Alert>
          </div>
        ) : null}
        <div className="data-actions">
          <Button
            type="button"
            variant="secondary"
            size="sm"
            loading={backingUp}
            icon={<ShieldCheck size={15} />}
            onClick={() => void backup()}
          >
            Sauvegarder maintenant
          </Button>
          <Button
            type="button"
            variant="ghost"
            size="sm"
            icon={<FolderOpen size={15} />}
            onClick={() => void openFolder(data.backupDir)}
          >
            Ouvrir le dossier
          </Button>
        </div>
        {folderFailure !== null ? (
          <div className="folder-failure">
            <Alert tone="warning" role="alert">
              <span className="selectable-text">{folderFailure}</span>
            </Alert>
          </div>
        ) : null}
        {lastBackup !== null ? (
          <div className="backup-path">
            <Database size={14} />
            <span className="mono">{lastBackup}</span>
          </div>
        ) : null}
      </>
    );
  }

  return (
    <section className="card">
      <div className="card-head compact">
        <div>
          <h2>Données et sauvegarde</h2>
          <p>Vos données restent sur cet ordinateur.</p>
        </div>
      </div>
      {body}
    </section>
  );
}
