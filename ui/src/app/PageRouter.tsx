// Turns the route into its page. An unknown page shows the dashboard. The two
// editors are keyed by document and preselected patient, so that another
// document starts a fresh editor and the same route keeps the open one. A new
// document's editor that has stored its document no longer counts as blank:
// a navigation to a new document then starts a fresh editor, so that the next
// save cannot overwrite the stored one. A navigation that would replace a
// page holding unsaved changes is told to the root's leave guard.
import { useCallback, useContext, useEffect, useRef, useState, type ReactNode } from "react";
import { CertificatesPage } from "../certificates/CertificatesPage";
import { CertificateEditor } from "../certificates/CertificateEditor";
import { Dashboard } from "../dashboard/Dashboard";
import { MedicationsPage } from "../medications/MedicationsPage";
import { PatientDetailPage } from "../patients/PatientDetailPage";
import { PatientsPage } from "../patients/PatientsPage";
import { PrescriptionEditor } from "../prescriptions/PrescriptionEditor";
import { PrescriptionsPage } from "../prescriptions/PrescriptionsPage";
import { SettingsPage } from "../settings/SettingsPage";
import { useApp, type AppRoute } from "./AppContext";
import { LeaveGuardContext, UnsavedChangesContext } from "./leaveGuard";
import { editorKey } from "./navigation";

/**
 * The page of `route`. `generation` tells apart editors of the same route;
 * `onStored` is called by an editor of a new document once it is stored.
 */
export function routeElement(route: AppRoute, generation = 0, onStored?: () => void): ReactNode {
  const key = `${editorKey(route)}#${generation}`;
  switch (route.page) {
    case "patients":
      return <PatientsPage />;
    case "patient":
      return <PatientDetailPage id={route.id ?? 0} />;
    case "prescriptions":
      return <PrescriptionsPage />;
    case "editor":
      return <PrescriptionEditor key={key} id={route.id} initialPatientId={route.patientId} onStored={onStored} />;
    case "certificates":
      return <CertificatesPage />;
    case "certificate":
      return <CertificateEditor key={key} id={route.id} initialPatientId={route.patientId} onStored={onStored} />;
    case "medications":
      return <MedicationsPage />;
    case "settings":
      return <SettingsPage />;
    default:
      return <Dashboard />;
  }
}

interface Visit {
  route: AppRoute;
  generation: number;
  /** Whether the editor of this visit has stored the new document it was opened for. */
  stored: boolean;
}

/** Whether the router keeps the page of `visit` when the route becomes `next`. */
function keeps(visit: Visit, next: AppRoute): boolean {
  return !visit.stored && next.page === visit.route.page && editorKey(next) === editorKey(visit.route);
}

export function PageRouter() {
  const { route } = useApp();
  const guard = useContext(LeaveGuardContext);
  const unsaved = useRef(false);
  const visitRef = useRef<Visit | null>(null);
  const [visit, setVisit] = useState<Visit>({ route, generation: 0, stored: false });
  // Every navigation gives a new route object; it keeps the open editor
  // unless that editor has stored its document.
  let current = visit;
  if (visit.route !== route) {
    current = { route, generation: visit.stored ? visit.generation + 1 : visit.generation, stored: false };
    setVisit(current);
  }
  const onStored = useCallback(() => setVisit((v) => (v.stored ? v : { ...v, stored: true })), []);
  visitRef.current = current;
  useEffect(() => {
    if (!guard) return;
    guard.current = (next) => unsaved.current && visitRef.current !== null && !keeps(visitRef.current, next);
    return () => {
      guard.current = null;
    };
  }, [guard]);
  const report = useCallback((value: boolean) => {
    unsaved.current = value;
  }, []);
  return <UnsavedChangesContext.Provider value={report}>{routeElement(current.route, current.generation, onStored)}</UnsavedChangesContext.Provider>;
}
