// The application root: holds the page-wide state and picks the screen.
import { useCallback, useEffect, useState } from "react";
import { api } from "../api/api";
import { errorMessage } from "../api/errors";
import type { AuthStatus } from "../api/types";
import { ProtectionErrorScreen } from "../protection/ProtectionErrorScreen";
import { Spinner } from "../ui/Spinner";

export function App() {
  const [auth, setAuth] = useState<AuthStatus | null>(null);
  const [authLoading, setAuthLoading] = useState(true);
  const [authError, setAuthError] = useState<string | null>(null);

  const reloadAuth = useCallback(async () => {
    setAuthLoading(true);
    try {
      const status = await api.getAuthStatus();
      setAuth(status);
      setAuthError(null);
    } catch (e) {
      setAuthError(errorMessage(e));
    } finally {
      setAuthLoading(false);
    }
  }, []);

  useEffect(() => {
    void reloadAuth();
  }, [reloadAuth]);

  if (authLoading || (auth === null && authError === null)) {
    return (
      <div className="app-loading">
        <Spinner label="Vérification de la protection…" />
      </div>
    );
  }
  if (authError !== null) return <ProtectionErrorScreen message={authError} onRetry={reloadAuth} />;
  return <div className="app-shell" />;
}
