// The "in progress" mark of one history: the row whose action runs. Starting
// an action on another row moves the mark there; an action that ends clears
// the mark only when it is still its own row's.
import { useCallback, useState } from "react";
import { errorMessage } from "../api/errors";
import { useApp } from "../app/AppContext";

export interface RowAction {
  busyId: number | null;
  /** Marks `id`, runs `work`, shows a failure as an error toast, then clears the mark. */
  run: (id: number, work: () => Promise<void>) => Promise<void>;
}

export function useRowAction(): RowAction {
  const { toast } = useApp();
  const [busyId, setBusyId] = useState<number | null>(null);
  const run = useCallback(
    async (id: number, work: () => Promise<void>) => {
      setBusyId(id);
      try {
        await work();
      } catch (failure) {
        toast.error(errorMessage(failure));
      } finally {
        setBusyId((current) => (current === id ? null : current));
      }
    },
    [toast],
  );
  return { busyId, run };
}
