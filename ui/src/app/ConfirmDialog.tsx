// The confirmation dialog: the confirm button answers true, every other way out false.
// It opens on its harmless answer, so a stray Enter never confirms.
import { TriangleAlert } from "lucide-react";
import { Button } from "../ui/Button";
import { Modal } from "../ui/Modal";
import type { ConfirmOptions } from "./AppContext";

export interface ConfirmDialogProps {
  options: ConfirmOptions;
  onAnswer: (confirmed: boolean) => void;
}

export function ConfirmDialog({ options, onAnswer }: ConfirmDialogProps) {
  const danger = options.danger === true;
  return (
    <Modal
      size="sm"
      title={options.title}
      description={options.description}
      onClose={() => onAnswer(false)}
      footer={
        <>
          <Button type="button" variant="secondary" data-autofocus onClick={() => onAnswer(false)}>
            {options.cancelLabel ?? "Annuler"}
          </Button>
          <Button type="button" variant={danger ? "danger" : "primary"} onClick={() => onAnswer(true)}>
            {options.confirmLabel ?? "Confirmer"}
          </Button>
        </>
      }
    >
      <div className={`confirm-message${danger ? " confirm-danger" : ""}`}>
        <TriangleAlert size={20} />
        <p>Cette action est définitive. Vérifiez votre choix avant de continuer.</p>
      </div>
    </Modal>
  );
}
