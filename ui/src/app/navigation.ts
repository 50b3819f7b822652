// The sidebar's entries and the rules that tie routes to them.
import type { AppRoute, PageId } from "./AppContext";

export type NavIcon = "layout-dashboard" | "file-text" | "file-badge" | "users" | "pill" | "settings";

export interface NavItem {
  page: PageId;
  label: string;
  icon: NavIcon;
}

export interface NavSection {
  title: string;
  items: readonly NavItem[];
}

export const NAV_SECTIONS: readonly NavSection[] = [
  {
    title: "Espace de travail",
    items: [
      { page: "dashboard", label: "Tableau de bord", icon: "layout-dashboard" },
      { page: "prescriptions", label: "Ordonnances", icon: "file-text" },
      { page: "certificates", label: "Certificats", icon: "file-badge" },
      { page: "patients", label: "Patients", icon: "users" },
    ],
  },
  {
    title: "Référentiel",
    items: [
      { page: "medications", label: "Médicaments", icon: "pill" },
      { page: "settings", label: "Paramètres", icon: "settings" },
    ],
  },
];

// A record page counts as its list's entry.
const ENTRY_PAGES: Partial<Record<PageId, readonly string[]>> = {
  patients: ["patients", "patient"],
  prescriptions: ["prescriptions", "editor"],
  certificates: ["certificates", "certificate"],
};

/** Whether the sidebar entry of `page` is the active one for `route`. */
export function isNavItemActive(route: AppRoute, page: PageId): boolean {
  const pages = ENTRY_PAGES[page];
  return pages ? pages.includes(route.page) : route.page === page;
}

/** The key that makes an editor start afresh for another document or preselected patient. */
export function editorKey(route: AppRoute): string {
  return `${route.id ?? "new"}-${route.patientId ?? ""}`;
}
