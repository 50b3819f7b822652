// Whether a document editor holds changes since its document was last
// stored, or since it opened. The form is compared by a signature: the text
// of what a save would store, so that a change made and undone counts as
// none, and what the host gives back (its trimming, new line ids) reads as
// the same document.
import { useState } from "react";

export interface ChangesSinceSave {
  changed: boolean;
  /** The form as it stands after the current update is the stored document (a load, a given patient). */
  settle: () => void;
  /** The document stored is the one of this signature (what a save sent). */
  storedAs: (signature: string) => void;
}

export function useChangesSinceSave(signature: string): ChangesSinceSave {
  const [baseline, setBaseline] = useState(signature);
  const [settling, setSettling] = useState(false);
  if (settling) {
    setSettling(false);
    setBaseline(signature);
  }
  return {
    changed: !settling && signature !== baseline,
    settle: () => setSettling(true),
    storedAs: setBaseline,
  };
}
