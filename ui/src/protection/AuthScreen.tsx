// The full-window frame shared by the three protection screens.
import type { ReactNode } from "react";

export interface AuthScreenProps {
  icon: ReactNode;
  eyebrow: string;
  title: string;
  subtitle: string;
  children?: ReactNode;
  footer?: ReactNode;
}

/** The drawn plus sign of the brand. */
export function BrandPlus() {
  return (
    <svg viewBox="0 0 24 24" fill="none" aria-hidden="true">
      <path d="M12 5.2v13.6M5.2 12h13.6" stroke="currentColor" strokeWidth={2.6} strokeLinecap="round" />
    </svg>
  );
}

/** The card with brand, head, body and optional footer, centred in the window. */
export function AuthScreen({ icon, eyebrow, title, subtitle, children, footer }: AuthScreenProps) {
  return (
    <main className="auth-screen">
      <div className="auth-card">
        <div className="auth-brand">
          <span className="brand-mark">
            <BrandPlus />
          </span>
          <span>
            <strong>Velmora</strong>
            <small>Cabinet médical</small>
          </span>
        </div>
        <div className="auth-head">
          <span className="auth-icon">{icon}</span>
          <div>
            <span className="eyebrow">{eyebrow}</span>
            <h1>{title}</h1>
            <p>{subtitle}</p>
          </div>
        </div>
        <div className="auth-body">{children}</div>
        {footer ? <div className="auth-footer">{footer}</div> : null}
      </div>
    </main>
  );
}
