// The hidden print area: the stored job's sheet under its merged letterhead,
// with the @page rule for its paper size. The print styles show only this.
// The rule sets no margin: the host's page setup holds the margins, and a
// margin here would make the web view break pages where the host draws none.
import { useMemo } from "react";
import { documentModel } from "../documents/DocumentSheet";
import { PagedSheet } from "../documents/PagedSheet";
import { mergeDoctorSnapshot } from "../documents/mergeDoctorSnapshot";
import { PAPER_MM } from "../documents/sheetText";
import type { Profile } from "../api/types";
import type { PrintJob } from "./AppContext";

/** The profile a job prints under. */
export function printProfile(job: PrintJob): Profile {
  const snapshot = job.type === "prescription" ? job.detail.prescription.doctorSnapshot : job.detail.certificate.doctorSnapshot;
  return mergeDoctorSnapshot(snapshot, job.profile);
}

/** The document's number: the host names the file it proposes after it. */
export function printName(job: PrintJob): string {
  return job.type === "prescription" ? job.detail.prescription.number : job.detail.certificate.number;
}

export function PrintRoot({ job }: { job: PrintJob | null }) {
  // Made once per job: the pages are planned from it.
  const model = useMemo(() => {
    if (!job) return null;
    const merged = printProfile(job);
    return documentModel({ type: job.type, detail: job.detail, profile: merged, paperSize: merged.paperSize });
  }, [job]);
  return (
    <div id="print-root" className="print-root">
      {model ? (
        <>
          <style>{`@page { size: ${PAPER_MM[model.paper].width}mm ${PAPER_MM[model.paper].height}mm; }`}</style>
          <PagedSheet model={model} />
        </>
      ) : null}
    </div>
  );
}
