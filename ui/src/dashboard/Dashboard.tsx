// The home page: greeting, the practice's counts, the latest prescriptions,
// the everyday actions and the invitation to complete the profile. One
// command fills it, loaded again at every refresh of the application, each
// time the page is shown again and when the day turns, with the date.
import type { ReactNode } from "react";
import { ArrowRight, CalendarCheck2, FileBadge, FileText, Pill, Plus, Sparkles, UserPlus, Users } from "lucide-react";
import { api } from "../api/api";
import { useApp, type AppRoute } from "../app/AppContext";
import { useAsync } from "../lib/useAsync";
import { Button } from "../ui/Button";
import { EmptyState } from "../ui/EmptyState";
import { PageHeader } from "../ui/PageHeader";
import { Spinner } from "../ui/Spinner";
import { capitalize, countWords, formatTodayText } from "./dashboardText";
import { RecentRow } from "./RecentRow";
import { StatCard, type StatTone } from "./StatCard";
import { useDashboardDay } from "./useDashboardDay";

const EDITOR: AppRoute = { page: "editor" };
const NEW_PATIENT: AppRoute = { page: "patients", create: true };

interface QuickAction {
  tone: StatTone;
  icon: ReactNode;
  title: string;
  detail: string;
  route: AppRoute;
}

const QUICK_ACTIONS: readonly QuickAction[] = [
  { tone: "teal", icon: <FileText size={18} />, title: "Nouvelle ordonnance", detail: "Prescrire pour un patient", route: EDITOR },
  { tone: "blue", icon: <UserPlus size={18} />, title: "Ajouter un patient", detail: "Créer une nouvelle fiche", route: NEW_PATIENT },
  { tone: "green", icon: <FileBadge size={18} />, title: "Rédiger un certificat", detail: "Présence ou repos médical", route: { page: "certificate" } },
  { tone: "violet", icon: <Pill size={18} />, title: "Consulter les médicaments", detail: "Rechercher une référence", route: { page: "medications" } },
];

const HERO_TEXT =
  "Sélectionnez un patient, recherchez les médicaments dans la base officielle et imprimez une ordonnance prête à remettre.";

function HeroArt() {
  return (
    <div className="hero-art" aria-hidden="true">
      <span className="hero-ring hero-ring-outer" />
      <span className="hero-ring hero-ring-inner" />
      <span className="hero-cross hero-cross-h" />
      <span className="hero-cross hero-cross-v" />
      <span className="hero-rx">Rx</span>
    </div>
  );
}

export function Dashboard() {
  const { navigate, profile, refreshKey } = useApp();
  const { today, shownKey } = useDashboardDay();
  const stats = useAsync(() => api.getStats(), [refreshKey, shownKey]);
  const data = stats.data;
  const hasName = profile.doctorName.trim() !== "";

  const tiles: Array<{ tone: StatTone; icon: ReactNode; label: string; value: number | undefined; hint?: string; page: string }> = [
    { tone: "teal", icon: <Users size={20} />, label: "Patients", value: data?.patientCount, hint: countWords(data?.patientCount, "enregistré", "enregistrés"), page: "patients" },
    { tone: "blue", icon: <FileText size={20} />, label: "Ordonnances", value: data?.prescriptionCount, page: "prescriptions" },
    { tone: "green", icon: <FileBadge size={20} />, label: "Certificats", value: data?.certificateCount, hint: "présence et repos", page: "certificates" },
    { tone: "amber", icon: <CalendarCheck2 size={20} />, label: "Aujourd'hui", value: data?.todayCount, hint: countWords(data?.todayCount, "ordonnance créée", "ordonnances créées"), page: "prescriptions" },
    { tone: "violet", icon: <Pill size={20} />, label: "Médicaments", value: data?.medicationCount, hint: countWords(data?.medicationCount, "référence", "références"), page: "medications" },
  ];

  let recentBody: ReactNode = null;
  if (stats.loading && data === null) {
    recentBody = <Spinner label="Chargement de l'activité…" />;
  } else if (data !== null && data.recent.length === 0) {
    recentBody = (
      <EmptyState
        icon={<FileText size={24} />}
        title="Aucune ordonnance pour le moment"
        description="Créez votre première ordonnance pour la voir apparaître ici."
        action={
          <Button type="button" size="sm" icon={<Plus size={15} />} onClick={() => navigate(EDITOR)}>
            Créer une ordonnance
          </Button>
        }
      />
    );
  } else if (data !== null) {
    recentBody = (
      <div className="recent-list">
        {data.recent.map((p) => (
          <RecentRow key={p.id} prescription={p} onOpen={() => navigate({ page: "editor", id: p.id })} />
        ))}
      </div>
    );
  }

  return (
    <>
      <PageHeader
        eyebrow="Tableau de bord"
        title={hasName ? `Bonjour, ${profile.doctorName}` : "Bonjour, Docteur"}
        subtitle={capitalize(formatTodayText(today))}
        actions={
          <Button type="button" icon={<Plus size={16} />} onClick={() => navigate(EDITOR)}>
            Nouvelle ordonnance
          </Button>
        }
      />

      <section className="hero">
        <div className="hero-content">
          <span className="hero-eyebrow">
            <Sparkles size={14} /> Votre cabinet, en toute simplicité
          </span>
          <h2>Une ordonnance claire, en quelques secondes.</h2>
          <p>{HERO_TEXT}</p>
          <div className="hero-actions">
            <button type="button" className="hero-primary" onClick={() => navigate(EDITOR)}>
              <Plus size={16} />
              Créer une ordonnance
            </button>
            <button type="button" className="hero-secondary" onClick={() => navigate(NEW_PATIENT)}>
              <UserPlus size={16} />
              Nouveau patient
            </button>
          </div>
        </div>
        <HeroArt />
      </section>

      {stats.error !== null ? (
        <div className="inline-error">
          <span>{stats.error}</span>
          <Button type="button" variant="secondary" size="sm" onClick={stats.reload}>
            Réessayer
          </Button>
        </div>
      ) : null}

      <div className="stats-grid">
        {tiles.map((t) => (
          <StatCard
            key={t.label}
            icon={t.icon}
            tone={t.tone}
            label={t.label}
            value={t.value}
            hint={t.hint}
            onClick={() => navigate({ page: t.page })}
          />
        ))}
      </div>

      <div className="dashboard-grid">
        <section className="card recent-card">
          <div className="card-head">
            <div>
              <h2>Dernières ordonnances</h2>
              <p>Les prescriptions les plus récentes de votre cabinet.</p>
            </div>
            <Button
              type="button"
              variant="ghost"
              size="sm"
              icon={<ArrowRight size={15} />}
              onClick={() => navigate({ page: "prescriptions" })}
            >
              Tout voir
            </Button>
          </div>
          {recentBody}
        </section>

        <div className="dashboard-aside">
          <section className="card quick-card">
            <div className="card-head compact">
              <div>
                <h2>Accès rapides</h2>
                <p>Les actions essentielles du quotidien.</p>
              </div>
            </div>
            <div className="quick-list">
              {QUICK_ACTIONS.map((a) => (
                <button key={a.title} type="button" className="quick-action" onClick={() => navigate(a.route)}>
                  <span className={`quick-icon quick-icon-${a.tone}`}>{a.icon}</span>
                  <span className="quick-text">
                    <strong>{a.title}</strong>
                    <small>{a.detail}</small>
                  </span>
                  <ArrowRight size={15} className="quick-arrow" />
                </button>
              ))}
            </div>
          </section>

          {hasName ? (
            <section className="card setup-card setup-card-done">
              <span className="setup-icon">
                <Sparkles size={18} />
              </span>
              <h2>Votre profil est prêt</h2>
              <p>Les ordonnances utilisent vos informations professionnelles. Vous pouvez les modifier à tout moment.</p>
              <Button type="button" variant="secondary" size="sm" onClick={() => navigate({ page: "settings" })}>
                Modifier mes informations
              </Button>
            </section>
          ) : (
            <section className="card setup-card">
              <h2>Personnalisez vos ordonnances</h2>
              <p>Ajoutez votre nom, votre spécialité et votre logo pour un en-tête professionnel.</p>
              <Button type="button" size="sm" onClick={() => navigate({ page: "settings" })}>
                Compléter mon profil
              </Button>
            </section>
          )}
        </div>
      </div>
    </>
  );
}
