// The dialog that switches the protection off once the current code is
// given. It cannot be closed while the command runs; a wrong code counts
// towards the host's lockout and its message shows here.
import { useRef, useState, type FormEvent } from "react";
import { ShieldOff } from "lucide-react";
import { api } from "../api/api";
import { errorMessage } from "../api/errors";
import type { AuthStatus } from "../api/types";
import { PIN_MAX_DIGITS, keepPinDigits } from "../protection/methods";
import { Alert } from "../ui/Alert";
import { Button } from "../ui/Button";
import { Field } from "../ui/Field";
import { Input } from "../ui/Input";
import { Modal } from "../ui/Modal";

const DISABLE_WARNING =
  "Vos données restent accessibles sur cet ordinateur. La protection est une barrière d'accès, pas un chiffrement de la base.";

export interface DisableProtectionDialogProps {
  method: string | null;
  onClose: () => void;
  onDisabled: (status: AuthStatus) => void;
}

export function DisableProtectionDialog({ method, onClose, onDisabled }: DisableProtectionDialogProps) {
  const [code, setCode] = useState("");
  const [error, setError] = useState<string | null>(null);
  const [disabling, setDisabling] = useState(false);
  const disablingRef = useRef(false);
  const isPin = method === "pin";

  const close = () => {
    if (disablingRef.current) return;
    // The dialog goes away with its owner; nothing typed survives it.
    setCode("");
    setError(null);
    onClose();
  };

  const disable = async (event?: FormEvent) => {
    event?.preventDefault();
    if (disablingRef.current) return;
    if (code === "") {
      setError("Saisissez votre code d'accès actuel.");
      return;
    }
    disablingRef.current = true;
    setDisabling(true);
    setError(null);
    let status: AuthStatus | null = null;
    try {
      status = await api.disableAuth(code);
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      disablingRef.current = false;
      setDisabling(false);
    }
    if (status) {
      setCode("");
      onDisabled(status);
    }
  };

  return (
    <Modal
      size="sm"
      title="Désactiver la protection"
      description="L'application s'ouvrira sans demander de code au prochain démarrage."
      onClose={close}
      footer={
        <>
          <Button type="button" variant="secondary" disabled={disabling} onClick={close}>
            Annuler
          </Button>
          <Button type="button" variant="danger" loading={disabling} icon={<ShieldOff size={15} />} onClick={() => void disable()}>
            Désactiver
          </Button>
        </>
      }
    >
      <form className="security-disable-form" onSubmit={(e) => void disable(e)} noValidate>
        <Alert tone="warning">{DISABLE_WARNING}</Alert>
        <Field label="Code d'accès actuel" required>
          <Input
            type="password"
            inputMode={isPin ? "numeric" : undefined}
            maxLength={isPin ? PIN_MAX_DIGITS : undefined}
            autoComplete="current-password"
            autoFocus
            placeholder={isPin ? "Votre code PIN actuel" : "Votre mot de passe actuel"}
            value={code}
            onChange={(e) => {
              setCode(isPin ? keepPinDigits(e.target.value) : e.target.value);
              setError(null);
            }}
          />
        </Field>
        {error ? <Alert tone="danger">{error}</Alert> : null}
      </form>
    </Modal>
  );
}
