// The toast list, always rendered and announced politely.
import { CircleAlert, CircleCheck, Info } from "lucide-react";
import type { ToastMessage } from "./AppContext";

export function ToastViewport({ toasts }: { toasts: readonly ToastMessage[] }) {
  return (
    <div className="toast-viewport" role="status" aria-live="polite">
      {toasts.map((toast) => (
        <div key={toast.id} className={`toast toast-${toast.tone}`}>
          {toast.tone === "success" ? (
            <CircleCheck size={18} />
          ) : toast.tone === "error" ? (
            <CircleAlert size={18} />
          ) : (
            <Info size={18} />
          )}
          <span>{toast.message}</span>
        </div>
      ))}
    </div>
  );
}
