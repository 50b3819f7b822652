// Shown while the protection status can't be read: nothing else is reachable.
import { CircleAlert, RefreshCw } from "lucide-react";
import { Alert } from "../ui/Alert";
import { Button } from "../ui/Button";
import { AuthScreen } from "./AuthScreen";

export interface ProtectionErrorScreenProps {
  message: string;
  onRetry: () => void;
}

/** The error card with the host's message and a retry button. */
export function ProtectionErrorScreen({ message, onRetry }: ProtectionErrorScreenProps) {
  return (
    <AuthScreen
      icon={<CircleAlert size={25} />}
      eyebrow="Protection"
      title="Impossible de vérifier l'accès"
      subtitle="Le fichier de protection n'a pas pu être lu. Vos données restent intactes."
    >
      <Alert tone="danger">{message}</Alert>
      <div className="auth-form-actions">
        <Button type="button" icon={<RefreshCw size={16} />} onClick={onRetry}>
          Réessayer
        </Button>
      </div>
    </AuthScreen>
  );
}
