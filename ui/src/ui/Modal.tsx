// The dialog: rendered over everything through a portal. It never closes
// itself; Escape, a press that starts on the overlay and its close button
// ask its owner through onClose. Once something has been entered in it, a
// press on the overlay (easily made by a click beside the dialog) no longer
// asks, and Escape (as easily pressed to close a list) first asks the
// doctor whether to drop what was typed (DialogLeaveContext): only its
// buttons close it at once. While it is open it holds the keyboard:
// focus moves into it, Tab and Shift+Tab cycle inside it, the page behind
// is inert, and Escape speaks to the top dialog only. When it goes, focus
// returns to the control that opened it, or to what stands in its place.
//
// The first focus goes to a control marked data-autofocus, else the first
// field of the body, else the body's first control, else the footer's
// first button (a confirmation lists its harmless answer first).
import {
  useContext,
  useEffect,
  useId,
  useLayoutEffect,
  useRef,
  useState,
  type KeyboardEvent as ReactKeyboardEvent,
  type ReactNode,
} from "react";
import { createPortal } from "react-dom";
import { X } from "lucide-react";
import { IconButton } from "./IconButton";
import { dropSelectionIn, placeOf, returnFocus, tabbables } from "./focus";
import { DialogLeaveContext } from "./dialogLeave";
import { isTopModal, pushModal, removeModal } from "./modalStack";

export interface ModalProps {
  title: ReactNode;
  description?: ReactNode;
  onClose: () => void;
  footer?: ReactNode;
  size?: "sm" | "md" | "lg" | "xl";
  children?: ReactNode;
}

function initialFocusOf(dialog: HTMLElement): HTMLElement {
  const marked = dialog.querySelector<HTMLElement>("[data-autofocus]");
  if (marked && tabbables(dialog).includes(marked)) return marked;
  const body = dialog.querySelector(".modal-body");
  const inBody = body ? tabbables(body) : [];
  const field = inBody.find((element) => element.matches("input, select, textarea"));
  if (field) return field;
  if (inBody[0]) return inBody[0];
  const footer = dialog.querySelector(".modal-footer");
  return (footer && tabbables(footer)[0]) || dialog;
}

export function Modal({ title, description, onClose, footer, size = "md", children }: ModalProps) {
  const titleId = useId();
  const onCloseRef = useRef(onClose);
  onCloseRef.current = onClose;
  const overlay = useRef<HTMLDivElement>(null);
  const dialog = useRef<HTMLDivElement>(null);
  const entered = useRef(false);
  const leaveQuestion = useContext(DialogLeaveContext);
  const leaveQuestionRef = useRef(leaveQuestion);
  leaveQuestionRef.current = leaveQuestion;
  // Read while rendering, before a field inside takes focus.
  const [opener] = useState(() => placeOf(document.activeElement));

  useEffect(() => {
    const layer = overlay.current!;
    const box = dialog.current!;
    pushModal(layer);
    if (!box.contains(document.activeElement)) initialFocusOf(box).focus();
    // A control hidden by a style does not take focus; the dialog itself then holds it.
    if (!box.contains(document.activeElement)) box.focus();
    let live = true;
    let asking = false;
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== "Escape" || !isTopModal(layer)) return;
      if (!entered.current) {
        onCloseRef.current();
        return;
      }
      const ask = leaveQuestionRef.current;
      if (!ask || asking) return;
      asking = true;
      void ask().then((leave) => {
        asking = false;
        if (leave && live) onCloseRef.current();
      });
    };
    window.addEventListener("keydown", onKey);
    // Each modal restores what it found, so stacked modals unwind in turn.
    const previousOverflow = document.body.style.overflow;
    document.body.style.overflow = "hidden";
    return () => {
      live = false;
      window.removeEventListener("keydown", onKey);
      document.body.style.overflow = previousOverflow;
      removeModal(layer);
      returnFocus(opener);
    };
  }, [opener]);

  // A caret or selection in the dialog would be moved to the end of the page
  // as the dialog leaves it, and the web view brings it into view at the next
  // key: Escape, closing the dialog, left the list at its bottom. It goes
  // with the dialog instead, before the dialog leaves the page.
  useLayoutEffect(() => {
    const box = dialog.current!;
    return () => dropSelectionIn(box);
  }, []);

  const onKeyDown = (event: ReactKeyboardEvent<HTMLDivElement>) => {
    if (event.key !== "Tab") return;
    const box = dialog.current!;
    const stops = tabbables(box);
    if (stops.length === 0) {
      event.preventDefault();
      box.focus();
      return;
    }
    const first = stops[0];
    const last = stops[stops.length - 1];
    const active = document.activeElement;
    const outside = !(active instanceof HTMLElement) || !stops.includes(active);
    if (event.shiftKey && (active === first || outside)) {
      event.preventDefault();
      last.focus();
    } else if (!event.shiftKey && (active === last || outside)) {
      event.preventDefault();
      first.focus();
    }
  };

  return createPortal(
    <div
      ref={overlay}
      className="modal-overlay"
      onMouseDown={(event) => {
        if (event.target === event.currentTarget && !entered.current) onCloseRef.current();
      }}
    >
      <div
        ref={dialog}
        className={`modal modal-${size}`}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        tabIndex={-1}
        onKeyDown={onKeyDown}
        onInput={() => {
          entered.current = true;
        }}
      >
        <div className="modal-head">
          <div>
            <h2 className="modal-title" id={titleId}>
              {title}
            </h2>
            {description ? <p className="modal-description">{description}</p> : null}
          </div>
          <IconButton label="Fermer" onClick={() => onCloseRef.current()}>
            <X size={18} />
          </IconButton>
        </div>
        <div className="modal-body">{children}</div>
        {footer ? <div className="modal-footer">{footer}</div> : null}
      </div>
    </div>,
    document.body,
  );
}
