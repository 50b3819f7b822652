// The alert of a load that failed, with the way to try it again.
import { Alert } from "./Alert";
import { Button } from "./Button";

export interface LoadFailedAlertProps {
  title: string;
  message: string;
  onRetry: () => void;
}

export function LoadFailedAlert({ title, message, onRetry }: LoadFailedAlertProps) {
  return (
    <Alert
      tone="danger"
      title={title}
      action={
        <Button type="button" variant="secondary" size="sm" onClick={onRetry}>
          Réessayer
        </Button>
      }
    >
      {message}
    </Alert>
  );
}
