// The re-import's counts and sentences, under the preview's statistics and
// under the result: what stays of the doctor's corrections, whom a row was
// joined to, which pairs to check, and how the file was read.
import { syncCountLines, type ImportSync } from "./importText";

export function ImportSyncSummary({ sync }: { sync: ImportSync }) {
  const counts = syncCountLines(sync);
  if (counts.length === 0 && sync.notes.length === 0) return null;
  return (
    <div className="import-sync">
      {counts.map((line) => (
        <p key={line} className="import-note">
          {line}
        </p>
      ))}
      {sync.notes.length > 0 ? (
        <ul className="import-sync-notes">
          {sync.notes.map((note, i) => (
            <li key={i}>{note}</li>
          ))}
        </ul>
      ) : null}
    </div>
  );
}
