// First use: a code must be chosen before the application can be used; there is no way out.
import { ShieldCheck } from "lucide-react";
import type { AuthStatus } from "../api/types";
import { AuthScreen } from "./AuthScreen";
import { CredentialsForm } from "./CredentialsForm";

export function ProtectionSetupScreen({ onComplete }: { onComplete: (status: AuthStatus) => void }) {
  return (
    <AuthScreen
      icon={<ShieldCheck size={25} />}
      eyebrow="Première utilisation"
      title="Protégez l'accès à Velmora"
      subtitle="Choisissez un code PIN ou un mot de passe. Il sera demandé à chaque ouverture de l'application."
      footer={
        <>
          <ShieldCheck size={15} />
          Vous pourrez modifier ou désactiver cette protection dans les Paramètres.
        </>
      }
    >
      <CredentialsForm mode="setup" submitLabel="Activer la protection" onSaved={onComplete} />
    </AuthScreen>
  );
}
