// One of the dashboard's recent prescriptions; the whole row opens it.
import { ArrowRight } from "lucide-react";
import type { PrescriptionSummary } from "../api/types";
import { Avatar, PrescriptionStatusBadge } from "../ui/Badge";
import { initialsOfName, itemCountLabel, recentSubline } from "./dashboardText";

export interface RecentRowProps {
  prescription: PrescriptionSummary;
  onOpen: () => void;
}

export function RecentRow({ prescription, onOpen }: RecentRowProps) {
  return (
    <button type="button" className="recent-row" onClick={onOpen}>
      <Avatar initials={initialsOfName(prescription.patientName)} tone={prescription.id} size="sm" />
      <span className="recent-main">
        <strong>{prescription.patientName}</strong>
        <small>{recentSubline(prescription)}</small>
      </span>
      <span className="recent-items">{itemCountLabel(prescription.itemCount)}</span>
      <PrescriptionStatusBadge status={prescription.status} />
      <ArrowRight size={16} className="recent-arrow" />
    </button>
  );
}
