// The practice's logo: a preview of the working copy's image, a choice of
// file (checked for its type and size, then read as a data URL) and its
// removal. Nothing reaches the printed sheets before the page is saved.
import { useRef } from "react";
import { ImagePlus, Trash2, Upload } from "lucide-react";
import { Button } from "../ui/Button";
import { shownLogo } from "../documents/shownLogo";
import { checkLogoFile, readAsDataUrl } from "./settingsModel";

export interface LogoCardProps {
  logo: string | null;
  onLogo: (logo: string | null) => void;
  onError: (message: string) => void;
}

export function LogoCard({ logo, onLogo, onError }: LogoCardProps) {
  const fileInput = useRef<HTMLInputElement>(null);
  const shown = shownLogo(logo);

  const choose = async (file: File | undefined) => {
    if (!file) return;
    const refusal = checkLogoFile(file);
    if (refusal) {
      onError(refusal);
      return;
    }
    try {
      onLogo(await readAsDataUrl(file));
    } catch {
      onError("Impossible de lire le fichier sélectionné.");
    }
  };

  return (
    <section className="card">
      <div className="card-head compact">
        <div>
          <h2>Logo du cabinet</h2>
          <p>Format carré recommandé, fond transparent.</p>
        </div>
      </div>
      <div className="logo-editor">
        <div className="logo-preview">
          {shown ? (
            <img src={shown} alt="Logo du cabinet" />
          ) : (
            <div className="logo-placeholder">
              <ImagePlus size={26} />
              <span>Aucun logo</span>
            </div>
          )}
        </div>
        <div className="logo-actions">
          <Button
            type="button"
            variant="secondary"
            size="sm"
            icon={<Upload size={15} />}
            onClick={() => fileInput.current?.click()}
          >
            Choisir une image
          </Button>
          {logo ? (
            <Button type="button" variant="ghost" size="sm" icon={<Trash2 size={15} />} onClick={() => onLogo(null)}>
              Retirer
            </Button>
          ) : null}
          <input
            ref={fileInput}
            type="file"
            accept="image/*"
            hidden
            data-testid="logo-file"
            onChange={(e) => void choose(e.target.files?.[0])}
          />
        </div>
        <span className="logo-hint">PNG, JPG ou SVG · 1,5 Mo maximum.</span>
      </div>
    </section>
  );
}
