// Where keyboard focus can go, and how it is handed back after a layer
// (a dialog) goes away. The page never leaves focus on the body
// when a sensible control is still there: a control that disappeared is
// replaced by whatever now stands in its place. Handing focus back never
// scrolls: the page stays where the doctor left it (the web view, asked to
// bring a row's button into view as a dialog goes, may scroll the list to
// its end, under the pointer).

const CANDIDATES =
  'a[href], button, input, select, textarea, [tabindex], [contenteditable="true"]';

function usable(element: HTMLElement): boolean {
  if ((element as HTMLButtonElement).disabled) return false;
  if (element instanceof HTMLInputElement && element.type === "hidden") return false;
  return element.closest("[hidden], [inert]") === null;
}

/** A radio button other than the checked one of its group is reached with the arrows, not with Tab. */
function radioSkipped(element: HTMLElement): boolean {
  if (!(element instanceof HTMLInputElement) || element.type !== "radio" || element.checked || element.name === "") return false;
  const group = element.form ?? element.ownerDocument;
  return [...group.querySelectorAll<HTMLInputElement>(`input[type="radio"]`)].some(
    (other) => other.name === element.name && other.checked,
  );
}

/** The elements of `root` that Tab reaches, in document order. */
export function tabbables(root: ParentNode): HTMLElement[] {
  return [...root.querySelectorAll<HTMLElement>(CANDIDATES)].filter(
    (element) => element.tabIndex >= 0 && usable(element) && !radioSkipped(element),
  );
}

/** The first element of `root` that can take focus at all (Tab stops and tabindex −1 alike), or `root` itself. */
function firstFocusable(root: HTMLElement): HTMLElement | null {
  if (root.matches(CANDIDATES) && usable(root)) return root;
  return [...root.querySelectorAll<HTMLElement>(CANDIDATES)].find(usable) ?? null;
}

/** Where an element stood: the element, and the chain of its ancestors with its branch's position in each. */
export interface FocusPlace {
  element: HTMLElement | null;
  path: Array<{ parent: Element; index: number }>;
}

export function placeOf(element: Element | null): FocusPlace {
  const path: FocusPlace["path"] = [];
  if (!(element instanceof HTMLElement) || element === document.body) return { element: null, path };
  let child: Element = element;
  while (child.parentElement) {
    const parent: Element = child.parentElement;
    path.push({ parent, index: [...parent.children].indexOf(child) });
    if (parent === document.body) break;
    child = parent;
  }
  return { element, path };
}

/** The control now standing closest to where `place` was: in the nearest ancestor still shown, the branch at the same position (or the last one). */
function neighbourOf(place: FocusPlace): HTMLElement | null {
  for (const { parent, index } of place.path) {
    if (!parent.isConnected || parent.closest("[inert]")) continue;
    const branches = [...parent.children].filter((child): child is HTMLElement => child instanceof HTMLElement);
    const ordered = [...branches.slice(Math.min(index, branches.length)), ...branches.slice(0, Math.min(index, branches.length)).reverse()];
    for (const branch of ordered) {
      const found = firstFocusable(branch);
      if (found) return found;
    }
  }
  return null;
}

function focusIsLost(): boolean {
  const active = document.activeElement;
  return active === null || active === document.body;
}

const STAY: FocusOptions = { preventScroll: true };

let handingBack = false;

/**
 * Whether the focus now arriving is handed back after a layer went (a
 * dialog, the lock), not moved there by the user: a control that acts on
 * the user's arrival (a picker opening its suggestions) stays as it was.
 */
export function focusHandedBack(): boolean {
  return handingBack;
}

function handBack(element: HTMLElement | null | undefined): void {
  if (!element) return;
  handingBack = true;
  try {
    element.focus(STAY);
  } finally {
    handingBack = false;
  }
}

let watching: (() => void) | null = null;

/**
 * Gives focus back to `place` when nothing else holds it, or to its
 * neighbour when its element is gone. When the element goes a moment later
 * (a deleted row leaves after the list reloads), focus follows to the
 * neighbour then, unless the user has moved it meanwhile.
 */
export function returnFocus(place: FocusPlace): void {
  watching?.();
  watching = null;
  if (!focusIsLost()) return;
  const element = place.element;
  if (element && element.isConnected && usable(element)) {
    handBack(element);
    if (document.activeElement !== element) return;
    const observer = new MutationObserver(() => {
      if (element.isConnected && document.activeElement === element) return;
      stop();
      if (focusIsLost()) handBack(neighbourOf(place));
    });
    const onFocusIn = () => stop();
    const stop = () => {
      observer.disconnect();
      document.removeEventListener("focusin", onFocusIn);
      if (watching === stop) watching = null;
    };
    observer.observe(document.body, { childList: true, subtree: true, attributes: true, attributeFilter: ["disabled"] });
    document.addEventListener("focusin", onFocusIn);
    watching = stop;
    return;
  }
  handBack(neighbourOf(place));
}

/**
 * Drops a caret or selection held inside `box`, which is about to leave the
 * page: left there, it would be moved to the end of the page and brought
 * into view at the next key.
 */
export function dropSelectionIn(box: Node): void {
  const selection = document.getSelection();
  if (selection && selection.rangeCount > 0 && box.contains(selection.anchorNode)) selection.removeAllRanges();
}
