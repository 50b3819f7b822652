// The administrative information of one patient, and its notes.
import type { ReactNode } from "react";
import { CalendarDays, Hash, Mail, MapPin, Phone, Shield } from "lucide-react";
import type { Patient } from "../api/types";
import { formatDateLong } from "../lib/format";

function Entry({ icon, label, value, missing }: { icon: ReactNode; label: string; value: string | null; missing: string }) {
  return (
    <div>
      <dt>
        {icon}
        {label}
      </dt>
      <dd>{value || missing}</dd>
    </div>
  );
}

export function PatientInfoCard({ patient }: { patient: Patient }) {
  return (
    <section className="card patient-info-card">
      <div className="card-head compact">
        <div>
          <h2>Informations</h2>
          <p>Coordonnées et données administratives.</p>
        </div>
      </div>
      <dl className="info-list">
        <Entry icon={<Hash size={15} />} label=" Fiche clinique" value={patient.clinicalRecord} missing="Non renseignée" />
        <Entry
          icon={<CalendarDays size={15} />}
          label=" Naissance"
          value={patient.birthDate ? formatDateLong(patient.birthDate) : null}
          missing="Non renseignée"
        />
        <Entry icon={<Phone size={15} />} label=" Téléphone" value={patient.phone} missing="Non renseigné" />
        <Entry icon={<Mail size={15} />} label=" E-mail" value={patient.email} missing="Non renseigné" />
        <Entry icon={<MapPin size={15} />} label=" Adresse" value={patient.address} missing="Non renseignée" />
        <Entry icon={<Shield size={15} />} label=" Assurance" value={patient.insurance} missing="Non renseignée" />
      </dl>
      {patient.notes ? (
        <>
          <hr className="divider" />
          <div className="patient-notes">
            <span className="sheet-label">Antécédents / notes</span>
            <p>{patient.notes}</p>
          </div>
        </>
      ) : null}
    </section>
  );
}
