// The settings page: edits a working copy of the doctor's profile, stored
// only when the user saves, and gathers the cards that act at once
// (protection, logo of the working copy, data and backups, about). Until the
// stored profile has been read the root holds only the default one: the
// profile's cards stay away and nothing is saved, so that the stored
// letterhead is never replaced by the defaults.
import { useRef, useState } from "react";
import { Save } from "lucide-react";
import { api } from "../api/api";
import { errorMessage } from "../api/errors";
import type { Profile } from "../api/types";
import { useApp } from "../app/AppContext";
import { Button } from "../ui/Button";
import { LoadFailedAlert } from "../ui/LoadFailedAlert";
import { Spinner } from "../ui/Spinner";
import { PageHeader } from "../ui/PageHeader";
import { AboutCard } from "./AboutCard";
import { DataCard } from "./DataCard";
import { LogoCard } from "./LogoCard";
import { IdentityCard, PrintCard, type ProfileSetter } from "./profileCards";
import { SecurityCard } from "./SecurityCard";
import { checkProfileForSave, isDirty } from "./settingsModel";

interface Draft {
  // The context's profile the working copy was taken from.
  base: Profile;
  working: Profile;
}

export function SettingsPage() {
  const { profile, setProfile, reloadProfile, profileLoaded, profileError, toast } = useApp();
  const [draft, setDraft] = useState<Draft>({ base: profile, working: profile });
  const [saving, setSaving] = useState(false);
  const savingRef = useRef(false);

  // A new profile in the root (a save, a reload) replaces the working copy,
  // unsaved edits included.
  let current = draft;
  if (draft.base !== profile) {
    current = { base: profile, working: profile };
    setDraft(current);
  }
  const working = current.working;
  const dirty = isDirty(working, profile);

  const setWorking = (update: (w: Profile) => Profile) =>
    setDraft((d) => ({ base: d.base, working: update(d.working) }));

  const setKey: ProfileSetter = (key, value) => setWorking((w) => ({ ...w, [key]: value }));

  const save = async () => {
    if (savingRef.current || !profileLoaded) return;
    const refusal = checkProfileForSave(working);
    if (refusal) {
      toast.error(refusal);
      return;
    }
    savingRef.current = true;
    setSaving(true);
    try {
      const stored = await api.saveProfile(working);
      setProfile(stored);
      setDraft({ base: stored, working: stored });
      toast.success("Paramètres enregistrés.");
    } catch (failure) {
      toast.error(errorMessage(failure));
    } finally {
      savingRef.current = false;
      setSaving(false);
    }
  };

  return (
    <>
      <PageHeader
        eyebrow="Paramètres"
        title="Profil et préférences"
        subtitle="Personnalisez l'en-tête de vos ordonnances et gérez les données de l'application."
        actions={
          <Button type="button" icon={<Save size={16} />} disabled={!dirty || !profileLoaded} loading={saving} onClick={() => void save()}>
            Enregistrer les modifications
          </Button>
        }
      />
      {/* The banner's place is kept while there is nothing to say, so that
          its coming at the first key moves nothing under the pointer. */}
      <div className="unsaved-slot">
        {dirty ? (
          <div className="unsaved-banner">
            <span className="unsaved-dot" />
            Des modifications ne sont pas encore enregistrées.
          </div>
        ) : null}
      </div>
      <div className="settings-grid">
        <div className="settings-main">
          {profileLoaded ? (
            <>
              <IdentityCard working={working} onChange={setKey} />
              <PrintCard working={working} onChange={setKey} />
            </>
          ) : profileError !== null ? (
            <LoadFailedAlert
              title="Impossible de lire votre profil"
              message={profileError}
              onRetry={() => void reloadProfile()}
            />
          ) : (
            <Spinner label="Chargement du profil…" />
          )}
        </div>
        <div className="settings-side">
          <SecurityCard />
          {profileLoaded ? <LogoCard logo={working.logo} onLogo={(logo) => setKey("logo", logo)} onError={toast.error} /> : null}
          <DataCard />
          <AboutCard />
        </div>
      </div>
    </>
  );
}
