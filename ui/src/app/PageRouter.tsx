// Turns the route into its page. An unknown page shows the dashboard. The two
// editors are keyed by document and preselected patient, so that another
// document starts a fresh editor and the same route keeps the open one.
import type { ReactNode } from "react";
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
import { editorKey } from "./navigation";

export function routeElement(route: AppRoute): ReactNode {
  switch (route.page) {
    case "patients":
      return <PatientsPage />;
    case "patient":
      return <PatientDetailPage id={route.id ?? 0} />;
    case "prescriptions":
      return <PrescriptionsPage />;
    case "editor":
      return <PrescriptionEditor key={editorKey(route)} id={route.id} initialPatientId={route.patientId} />;
    case "certificates":
      return <CertificatesPage />;
    case "certificate":
      return <CertificateEditor key={editorKey(route)} id={route.id} initialPatientId={route.patientId} />;
    case "medications":
      return <MedicationsPage />;
    case "settings":
      return <SettingsPage />;
    default:
      return <Dashboard />;
  }
}

export function PageRouter() {
  const { route } = useApp();
  return <>{routeElement(route)}</>;
}
