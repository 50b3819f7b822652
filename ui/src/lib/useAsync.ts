// Loading data with a command: only the newest load of a live component
// changes the state, so an older answer arriving late is ignored.
import { type DependencyList, useCallback, useEffect, useRef, useState } from "react";
import { errorMessage } from "../api/errors";

export interface AsyncState<T> {
  data: T | null;
  loading: boolean;
  error: string | null;
  reload: () => void;
}

/** Runs `loader` at mount, when `deps` change and on `reload`; keeps the last data across loads. */
export function useAsync<T>(loader: () => Promise<T>, deps: DependencyList = []): AsyncState<T> {
  const [data, setData] = useState<T | null>(null);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const [reloadCount, setReloadCount] = useState(0);
  const loaderRef = useRef(loader);
  loaderRef.current = loader;
  const latest = useRef(0);

  useEffect(() => {
    const ticket = ++latest.current;
    let live = true;
    setLoading(true);
    setError(null);
    loaderRef.current().then(
      (value) => {
        if (!live || ticket !== latest.current) return;
        setData(value);
        setLoading(false);
      },
      (failure) => {
        if (!live || ticket !== latest.current) return;
        setError(errorMessage(failure));
        setLoading(false);
      },
    );
    return () => {
      live = false;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [...deps, reloadCount]);

  const reload = useCallback(() => setReloadCount((n) => n + 1), []);
  return { data, loading, error, reload };
}
