// The pieces both printed sheets share: the root element with its paper and
// accent, the letterhead with the title row, the signature and the footer.
import { Fragment, type CSSProperties, type ReactNode } from "react";
import type { Profile } from "../api/types";
import { formatDateLong } from "../lib/format";
import { accentOf, CONTACT_SEPARATOR, contactItems, doctorNameOf, type Paper } from "./sheetText";
import { shownLogo } from "./shownLogo";

export interface SheetRootProps {
  paper: Paper;
  profile: Profile;
  extraClass?: string;
  className?: string;
  children: ReactNode;
}

/** The `article` of a sheet: paper class, extra classes and the accent variable. */
export function SheetRoot({ paper, profile, extraClass, className, children }: SheetRootProps) {
  const classes = ["sheet", `sheet-${paper.toLowerCase()}`, extraClass, className].filter((c) => !!c).join(" ");
  const style = { "--sheet-accent": accentOf(profile) } as CSSProperties;
  return (
    <article className={classes} style={style}>
      <div className="sheet-inner">{children}</div>
    </article>
  );
}

export interface LetterheadProps {
  profile: Profile;
  metaLabel: string;
  number: string;
  date: string;
  title: string;
}

/** The doctor's identity at the left, the document's number and date at the right, then the rule and the title. */
export function Letterhead({ profile, metaLabel, number, date, title }: LetterheadProps) {
  const contact = contactItems(profile);
  const logo = shownLogo(profile.logo);
  return (
    <>
      <header className="sheet-head">
        <div className="sheet-identity">
          {logo ? <img className="sheet-logo" src={logo} alt="" /> : null}
          <div className="sheet-identity-text">
            <div className="sheet-doctor">{doctorNameOf(profile)}</div>
            {profile.specialty ? <div className="sheet-specialty">{profile.specialty}</div> : null}
            {profile.clinic ? <div className="sheet-clinic">{profile.clinic}</div> : null}
            {contact.length > 0 ? (
              <div className="sheet-contact">
                {contact.map((part, index) => (
                  // Each item breaks as a whole: a phone number cut in two reads as two numbers.
                  <Fragment key={index}>
                    {index > 0 ? CONTACT_SEPARATOR : null}
                    <span className="sheet-contact-item">{part}</span>
                  </Fragment>
                ))}
              </div>
            ) : null}
          </div>
        </div>
        <div className="sheet-meta">
          <div className="sheet-meta-label">{metaLabel}</div>
          <div className="sheet-number">{number}</div>
          <div className="sheet-date">{formatDateLong(date)}</div>
        </div>
      </header>
      <div className="sheet-rule" />
      <div className="sheet-title-row">
        <div className="sheet-title">{title}</div>
        {profile.license ? <span className="sheet-license">Code médecin : {profile.license}</span> : null}
      </div>
    </>
  );
}

export interface PatientCell {
  label: string;
  value: string;
}

/** The patient block: labelled cells, the first one the patient's name. */
export function PatientBlock({ cells, extraClass }: { cells: PatientCell[]; extraClass?: string }) {
  return (
    <section className={extraClass ? `sheet-patient ${extraClass}` : "sheet-patient"}>
      {cells.map((cell, index) => (
        <div key={cell.label} className={index === 0 ? "sheet-patient-main" : undefined}>
          <span className="sheet-label">{cell.label}</span>
          <strong>{cell.value}</strong>
        </div>
      ))}
    </section>
  );
}

/** The signature box with the doctor's name under it. */
export function Signature({ profile, extraClass }: { profile: Profile; extraClass?: string }) {
  return (
    <div className={extraClass ? `sheet-signature ${extraClass}` : "sheet-signature"}>
      <div className="sheet-signature-box">Signature et cachet</div>
      <div className="sheet-signature-name">{doctorNameOf(profile)}</div>
    </div>
  );
}

/** The footer: a sentence at the left, the number (and license) at the right. */
export function SheetFoot({ text, meta }: { text: string; meta: string }) {
  return (
    <footer className="sheet-foot">
      <span>{text}</span>
      <span className="sheet-foot-meta">{meta}</span>
    </footer>
  );
}
