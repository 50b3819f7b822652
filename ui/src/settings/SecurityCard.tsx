// The settings card of the access protection: shows the method in force,
// sets the inactivity delay, locks at once, changes the code, switches the
// protection off with the current code and on again. Every answered status
// goes to the root, so the root and the sidebar follow at once.
import { useRef, useState, type ReactNode } from "react";
import { Clock3, Hash, KeyRound, Lock, ShieldCheck, ShieldOff } from "lucide-react";
import { api } from "../api/api";
import { errorMessage } from "../api/errors";
import type { AuthStatus } from "../api/types";
import { useApp } from "../app/AppContext";
import { CredentialsForm } from "../protection/CredentialsForm";
import { methodLabel } from "../protection/methods";
import { Badge } from "../ui/Badge";
import { Button } from "../ui/Button";
import { Field } from "../ui/Field";
import { Modal } from "../ui/Modal";
import { Select } from "../ui/Input";
import { Spinner } from "../ui/Spinner";
import { autoLockChoices, autoLockSavedMessage } from "./autoLock";
import { DisableProtectionDialog } from "./DisableProtectionDialog";

type CredentialsDialog = "none" | "setup" | "change";

function CardHead({ badge }: { badge?: ReactNode }) {
  return (
    <div className="card-head compact">
      <div>
        <h2>Sécurité</h2>
        <p>Protection de l'accès à l'application.</p>
      </div>
      {badge}
    </div>
  );
}

export function SecurityCard() {
  const { auth, applyAuthStatus, lockApp, toast } = useApp();
  const [dialog, setDialog] = useState<CredentialsDialog>("none");
  const [disableOpen, setDisableOpen] = useState(false);
  // The delay chosen last, shown by the list until the host has answered for it.
  const [chosenDelay, setChosenDelay] = useState<number | null>(null);
  // One save at a time: a choice made meanwhile (an arrow held down) waits,
  // and only the last of them is sent once the current save has answered.
  const savingDelayRef = useRef(false);
  const queuedDelay = useRef<number | null>(null);

  if (auth === null) {
    return (
      <section className="card security-card">
        <CardHead />
        <Spinner />
      </section>
    );
  }

  const active = auth.enabled;
  const isPin = auth.method === "pin";

  // The list stays enabled while saving: disabling it would take it from the keyboard.
  const chooseDelay = async (minutes: number) => {
    setChosenDelay(minutes);
    if (savingDelayRef.current) {
      queuedDelay.current = minutes;
      return;
    }
    savingDelayRef.current = true;
    let next: number | null = minutes;
    while (next !== null) {
      const sending: number = next;
      queuedDelay.current = null;
      try {
        applyAuthStatus(await api.setAutoLockMinutes(sending));
        if (queuedDelay.current === null) toast.success(autoLockSavedMessage(sending));
      } catch (failure) {
        toast.error(errorMessage(failure));
      }
      next = queuedDelay.current;
    }
    savingDelayRef.current = false;
    setChosenDelay(null);
  };

  const credentialsSaved = (status: AuthStatus) => {
    const wasSetup = dialog === "setup";
    applyAuthStatus(status);
    setDialog("none");
    toast.success(wasSetup ? "Protection de l'application activée." : "Code d'accès modifié.");
  };

  const badge = active ? (
    <Badge tone="success" dot>
      {methodLabel(auth.method)}
    </Badge>
  ) : (
    <Badge tone="warning" dot>
      Désactivée
    </Badge>
  );

  return (
    <section className="card security-card">
      <CardHead badge={badge} />
      {active ? (
        <>
          <div className="security-method">
            <span className="security-method-icon">{isPin ? <Hash size={18} /> : <KeyRound size={18} />}</span>
            <div>
              <strong>{methodLabel(auth.method)}</strong>
              <span>Demandé à chaque ouverture de l'application.</span>
            </div>
          </div>
          <div className="security-auto-lock">
            <Field
              label="Verrouillage automatique"
              hint="Après une période sans activité, l'écran de connexion réapparaît."
            >
              <Select
                value={chosenDelay ?? auth.autoLockMinutes}
                onChange={(e) => void chooseDelay(Number(e.target.value))}
              >
                {autoLockChoices(auth.autoLockMinutes).map((o) => (
                  <option key={o.minutes} value={o.minutes}>
                    {o.label}
                  </option>
                ))}
              </Select>
            </Field>
            <Clock3 size={17} className="security-clock" />
          </div>
          <div className="security-actions">
            <Button type="button" variant="secondary" size="sm" icon={<Lock size={15} />} onClick={() => lockApp("manual")}>
              Verrouiller
            </Button>
            <Button
              type="button"
              variant="secondary"
              size="sm"
              icon={<KeyRound size={15} />}
              onClick={() => setDialog("change")}
            >
              Modifier le code
            </Button>
            <Button type="button" variant="ghost" size="sm" icon={<ShieldOff size={15} />} onClick={() => setDisableOpen(true)}>
              Désactiver
            </Button>
          </div>
          <p className="security-note">
            <ShieldCheck size={14} />
            Cette protection contrôle l'accès à l'interface. Elle ne chiffre pas la base de données.
          </p>
        </>
      ) : (
        <>
          <div className="security-disabled">
            <ShieldOff size={19} />
            <span>La protection par code PIN ou mot de passe est désactivée. L'application s'ouvre directement.</span>
          </div>
          <Button type="button" size="sm" icon={<ShieldCheck size={15} />} onClick={() => setDialog("setup")}>
            Activer la protection
          </Button>
        </>
      )}

      {dialog !== "none" ? (
        <Modal
          size="lg"
          title={dialog === "setup" ? "Activer la protection" : "Modifier le code d'accès"}
          description={
            dialog === "setup"
              ? "Choisissez un code PIN ou un mot de passe pour protéger l'accès à Velmora."
              : "Saisissez votre code actuel, puis choisissez un nouveau code."
          }
          onClose={() => setDialog("none")}
        >
          <CredentialsForm
            mode={dialog}
            initialMethod={dialog === "setup" ? "pin" : auth.method}
            onSaved={credentialsSaved}
            onCancel={() => setDialog("none")}
          />
        </Modal>
      ) : null}

      {disableOpen ? (
        <DisableProtectionDialog
          method={auth.method}
          onClose={() => setDisableOpen(false)}
          onDisabled={(status) => {
            applyAuthStatus(status);
            setDisableOpen(false);
            toast.success("Protection de l'application désactivée.");
          }}
        />
      ) : null}
    </section>
  );
}
