// The sidebar: brand, new-prescription button, navigation, profile block and note.
import { FileBadge, FileText, LayoutDashboard, Lock, Pill, Plus, Settings, ShieldCheck, Users } from "lucide-react";
import type { ReactNode } from "react";
import { BrandPlus } from "../protection/AuthScreen";
import { useApp } from "./AppContext";
import { NAV_SECTIONS, isNavItemActive, type NavIcon } from "./navigation";

const ICONS: Record<NavIcon, ReactNode> = {
  "layout-dashboard": <LayoutDashboard size={18} />,
  "file-text": <FileText size={18} />,
  "file-badge": <FileBadge size={18} />,
  users: <Users size={18} />,
  pill: <Pill size={18} />,
  settings: <Settings size={18} />,
};

export function Sidebar() {
  const { route, navigate, profile, auth, lockApp } = useApp();
  const doctorName = profile.doctorName.trim();
  const specialty = profile.specialty.trim();
  return (
    <aside className="sidebar">
      <div className="brand">
        <span className="brand-mark">
          <BrandPlus />
        </span>
        <span className="brand-text">
          <strong>Velmora</strong>
          <small>Cabinet médical</small>
        </span>
      </div>

      <button type="button" className="new-prescription" onClick={() => navigate({ page: "editor" })}>
        <Plus size={17} />
        <span>Nouvelle ordonnance</span>
      </button>

      <nav className="nav">
        {NAV_SECTIONS.map((section, index) => (
          <NavBlock key={section.title} spaced={index > 0} title={section.title}>
            {section.items.map((item) => {
              const active = isNavItemActive(route, item.page);
              return (
                <button
                  key={item.page}
                  type="button"
                  className={`nav-item${active ? " nav-item-active" : ""}`}
                  aria-current={active ? "page" : undefined}
                  onClick={() => navigate({ page: item.page })}
                >
                  {ICONS[item.icon]}
                  <span>{item.label}</span>
                  {active ? <span className="nav-active-dot" /> : null}
                </button>
              );
            })}
          </NavBlock>
        ))}
      </nav>

      <div className="sidebar-bottom">
        <div className="sidebar-profile">
          <span className="sidebar-avatar">{doctorName ? "Dr" : "Rx"}</span>
          <span className="sidebar-profile-text">
            <strong>{doctorName || "Votre profil"}</strong>
            <small>{specialty || "Complétez vos informations"}</small>
          </span>
          <div className="sidebar-profile-actions">
            {auth?.enabled ? (
              <button
                type="button"
                className="sidebar-settings"
                aria-label="Verrouiller l'application"
                title="Verrouiller l'application"
                onClick={() => lockApp("manual")}
              >
                <Lock size={16} />
              </button>
            ) : null}
            <button
              type="button"
              className="sidebar-settings"
              aria-label="Ouvrir les paramètres"
              onClick={() => navigate({ page: "settings" })}
            >
              <Settings size={16} />
            </button>
          </div>
        </div>
        <div className="sidebar-note">
          <ShieldCheck size={15} />
          <span>Données stockées localement</span>
        </div>
      </div>
    </aside>
  );
}

function NavBlock({ title, spaced, children }: { title: string; spaced: boolean; children: ReactNode }) {
  return (
    <>
      <span className={`nav-section${spaced ? " nav-section-spaced" : ""}`}>{title}</span>
      {children}
    </>
  );
}
