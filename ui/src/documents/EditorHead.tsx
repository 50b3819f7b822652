// The editors' header (title, patient, save and print buttons) held at the
// top of the window while the form scrolls under it, so that "Enregistrer"
// stays where the doctor left it. Its height is published on the document as
// --sticky-head, which the rest of the page takes into account: the preview
// sticks below it and a picker's menu does not open up under it. A field that
// Tab reaches under it is brought down below it. (A scroll padding
// on the page would not do: the web view's scroll to a focused field does not
// heed it, and with it the web view no longer scrolls a field below the
// window into view for an automated click.)
import { useEffect, useLayoutEffect, useRef, useState, type ReactNode } from "react";
import { Printer } from "lucide-react";
import { Button, PageHeader } from "../ui";

export const STICKY_HEAD_PROPERTY = "--sticky-head";
// Room kept between the header and a field brought below it: the field's label shows.
const FIELD_MARGIN = 28;

export interface EditorHeadProps {
  eyebrow: string;
  title: string;
  /** The document's kind or status. */
  badge: ReactNode;
  /** The patient's name and age, or what says there is none. */
  patientLine: string;
  printDisabled: boolean;
  printing: boolean;
  onPrint: () => void;
  /** The save buttons, after "Imprimer". */
  children: ReactNode;
}

export function EditorHead({ eyebrow, title, badge, patientLine, printDisabled, printing, onPrint, children }: EditorHeadProps) {
  const head = useRef<HTMLDivElement>(null);
  const [stuck, setStuck] = useState(false);

  useLayoutEffect(() => {
    const element = head.current!;
    const root = document.documentElement;
    const publish = () => root.style.setProperty(STICKY_HEAD_PROPERTY, `${Math.ceil(element.getBoundingClientRect().height)}px`);
    publish();
    const observer = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(publish);
    observer?.observe(element);
    return () => {
      observer?.disconnect();
      root.style.removeProperty(STICKY_HEAD_PROPERTY);
    };
  }, []);

  // Its shadow shows only while the form passes under it.
  useEffect(() => {
    const onScroll = () => setStuck(window.scrollY > 0 && (head.current?.getBoundingClientRect().top ?? 1) <= 0);
    onScroll();
    window.addEventListener("scroll", onScroll, { passive: true });
    return () => window.removeEventListener("scroll", onScroll);
  }, []);

  useEffect(() => {
    // Only a focus that Tab moved: a click stays where it was made, and focus
    // handed back by a dialog leaves the page where the doctor left it.
    let tabbed = false;
    const onKeyDown = (event: KeyboardEvent) => {
      // Shift+Tab comes from the desktop as its own key (ISO_Left_Tab), which the web view does not name.
      tabbed = event.key === "Tab" || event.code === "Tab";
      // A Tab that moved nothing does not speak for a later focus.
      if (tabbed) setTimeout(() => (tabbed = false), 0);
    };
    const onFocusIn = (event: FocusEvent) => {
      const target = event.target;
      const byTab = tabbed;
      tabbed = false;
      // A page that replaces the editor may take focus before this listener goes.
      const box = head.current;
      if (!byTab || !box || !(target instanceof HTMLElement) || !target.closest(".main") || box.contains(target)) return;
      const reveal = () => {
        if (document.activeElement !== target || !head.current) return;
        const headBottom = head.current.getBoundingClientRect().bottom;
        const top = target.getBoundingClientRect().top;
        if (top < headBottom) window.scrollBy(0, top - headBottom - FIELD_MARGIN);
      };
      // At once, and again after the web view's own scroll to the field, before the next paint.
      reveal();
      requestAnimationFrame(reveal);
    };
    document.addEventListener("keydown", onKeyDown, true);
    document.addEventListener("focusin", onFocusIn);
    return () => {
      document.removeEventListener("keydown", onKeyDown, true);
      document.removeEventListener("focusin", onFocusIn);
    };
  }, []);

  return (
    <div ref={head} className={stuck ? "editor-head editor-head-stuck" : "editor-head"}>
      <PageHeader
        eyebrow={eyebrow}
        title={title}
        subtitle={
          <span className="editor-subtitle">
            {badge}
            <span>{patientLine}</span>
          </span>
        }
        actions={
          <div className="editor-header-actions">
            <Button
              type="button"
              variant="secondary"
              icon={<Printer size={16} />}
              title="Enregistre puis ouvre la fenêtre d'impression"
              disabled={printDisabled}
              loading={printing}
              onClick={onPrint}
            >
              Imprimer
            </Button>
            {children}
          </div>
        }
      />
    </div>
  );
}
