// The kind of a certificate as a badge: rest in the warning tone, presence
// (any other kind) in the accent tone.
import { BedDouble, UserCheck } from "lucide-react";
import { Badge } from "../ui";

export function CertificateKindBadge({ kind }: { kind: string }) {
  return kind === "repos" ? (
    <Badge tone="warning">
      <BedDouble size={13} />
      Repos
    </Badge>
  ) : (
    <Badge tone="accent">
      <UserCheck size={13} />
      Présence
    </Badge>
  );
}
