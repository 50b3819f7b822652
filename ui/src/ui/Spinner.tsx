// A centred spinning loader with an optional label.
import { LoaderCircle } from "lucide-react";

/** The spinner, with its label below when given. */
export function Spinner({ label }: { label?: string }) {
  return (
    <div className="spinner-wrap">
      <LoaderCircle size={24} className="spin" />
      {label ? <span>{label}</span> : null}
    </div>
  );
}
