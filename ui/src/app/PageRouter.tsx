// Turns the route into its page. An unknown page shows the dashboard. Every
// navigation starts a fresh editor, to the same route too: "Nouvelle
// ordonnance" over an open editor means the next patient's document, which
// must never land in the one on screen (and, once that one is stored, never
// overwrite it). So any navigation away from a page holding unsaved changes
// is told to the root's leave guard.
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

/** The page of `route`. `generation` tells apart editors of the same route. */
export function routeElement(route: AppRoute, generation = 0): ReactNode {
  const key = `${editorKey(route)}#${generation}`;
  switch (route.page) {
    case "patients":
      return <PatientsPage />;
    case "patient":
      return <PatientDetailPage id={route.id ?? 0} />;
    case "prescriptions":
      return <PrescriptionsPage />;
    case "editor":
      return <PrescriptionEditor key={key} id={route.id} initialPatientId={route.patientId} />;
    case "certificates":
      return <CertificatesPage />;
    case "certificate":
      return <CertificateEditor key={key} id={route.id} initialPatientId={route.patientId} />;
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
}

export function PageRouter() {
  const { route } = useApp();
  const guard = useContext(LeaveGuardContext);
  const unsaved = useRef(false);
  const [visit, setVisit] = useState<Visit>({ route, generation: 0 });
  // Every navigation gives a new route object, and with it a fresh page.
  let current = visit;
  if (visit.route !== route) {
    current = { route, generation: visit.generation + 1 };
    setVisit(current);
  }
  useEffect(() => {
    if (!guard) return;
    guard.current = () => unsaved.current;
    return () => {
      guard.current = null;
    };
  }, [guard]);
  const report = useCallback((value: boolean) => {
    unsaved.current = value;
  }, []);
  return <UnsavedChangesContext.Provider value={report}>{routeElement(current.route, current.generation)}</UnsavedChangesContext.Provider>;
}
